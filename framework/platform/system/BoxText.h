// The text of a system message box broken into lines. A desktop's box grows as wide as
// its longest line and breaks nothing itself, so a line that names a file can make the
// box wider than the screen.
#pragma once

#include <cstddef>
#include <string>

namespace platform
{

// Characters in a line of a message box: a box of such lines fits a screen 1024 pixels
// wide in the fonts the desktop's boxes use.
constexpr size_t kBoxLineCharacters = 72;

// The UTF-8 text with each line broken at spaces into lines of at most that many
// characters: a break takes the place of a space. A word longer than a line (a path)
// breaks after its slashes, and a piece still too long where it must. Every word and
// the line breaks already in the text are kept.
std::string BreakBoxText(const std::string& text, size_t lineCharacters = kBoxLineCharacters);

} // namespace platform
