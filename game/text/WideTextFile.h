// The game's UTF-16 text files (profiles, texts, credits), read line by line: the file's
// code units are held in memory and ReadWideLine takes them one at a time.
#pragma once

#include <string>

namespace Dudi
{

class WideTextFile
{
public:
    enum class Form
    {
        // Little-endian UTF-16 code units exactly as stored: no signature is looked for
        // and carriage returns stay ("data.dat").
        Utf16,
        // Unicode text as the texts and the credits are written: a signature FF FE
        // (UTF-16LE) or EF BB BF (UTF-8) chooses the encoding and is skipped, a file
        // without one is UTF-16LE, and CR LF reads as LF.
        UnicodeText,
    };

    // Reads the file (plain file system, path resolved); false when it cannot be read.
    bool Open(const std::string& path, Form form);
    // Takes the file's bytes as they are given.
    void SetBytes(const std::string& bytes, Form form);

    // The next code unit, -1 at the end.
    int Next() { return mPosition < mUnits.size() ? int(mUnits[mPosition++]) : -1; }
    // A UTF-16 file of an odd byte count: its last byte was dropped.
    bool HadOddByte() const { return mOddByte; }

private:
    std::wstring mUnits;
    size_t mPosition = 0;
    bool mOddByte = false;
};

// The next line that is not empty, without its line feed; empty at the end of the file.
// A TAB becomes four spaces, and a backslash followed by the letter n becomes a line
// break; carriage returns are kept.
std::wstring ReadWideLine(WideTextFile& file);

// Appends the text's code units to bytes as little-endian UTF-16, with nothing added.
void WriteWideText(std::string& bytes, const std::wstring& text);

} // namespace Dudi
