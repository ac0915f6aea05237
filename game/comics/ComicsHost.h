// What the comic strips and comic pages ask of the game around them: pictures, fonts and
// texts, the profile's tips choice, the board's particles and sounds, the help bubble at
// the end of a strip, and whether the game window is active. The board that shows a
// comic answers; tests answer with a recording host so that a comic plays headless.
#pragma once

#include <string>

namespace Dudi
{

class Font;
class Image;

class ComicsHost
{
public:
    virtual ~ComicsHost() = default;

    // The game has the focus and is not minimised; comics stand still otherwise.
    virtual bool IsActive() = 0;
    // A font of the current resources, null when they hold no such id.
    virtual Font* GetResourceFont(const std::string& id) = 0;
    // A picture by path through the game's image cache; null when it cannot be read.
    virtual Image* GetImage(const std::string& path) = 0;
    virtual std::wstring GetText(int id) = 0;
    // The active profile has switched tips off.
    virtual bool TipsDisabled() = 0;
    // A particle effect of the definition at (x, y) in layout units, on the board.
    virtual void AddEmitter(const std::string& particleFile, Image* image, float x, float y) = 0;
    virtual void PlaySound(const std::string& id, float cooldown) = 0;
    // The help bubble with the big picture; top -1 leaves it centred, and the menu font
    // replaces the dialog font when asked.
    virtual void ShowHelpBubble(Image* image, const std::wstring& text, int top, bool menuFont) = 0;
};

} // namespace Dudi
