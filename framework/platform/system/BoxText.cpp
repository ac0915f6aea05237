/*
 * Breaks message-box text into lines by counting characters, not bytes. BreakBoxText splits the
 * text at its own newlines and hands each line to BreakLine, which splits it at single spaces into
 * words. A word that fits goes to LineFiller whole; a longer one is cut by Pieces and its pieces
 * are added glued, with no space between them. LineFiller keeps the current line's character count
 * and puts a newline in place of the separating space whenever the next word would overflow.
 */
#include "BoxText.h"

#include <vector>

namespace platform
{

namespace
{
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
// character.
size_t Characters(const std::string& utf8)
{
    size_t count = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The byte at which the first `characters` characters end.
size_t ByteOfCharacter(const std::string& utf8, size_t characters)
{
    size_t at = 0;
    for (size_t counted = 0; at < utf8.size(); ++at)
    {
        // Stops at the lead byte of character number `characters`: "aéb" with 2 stops at byte 3,
        // just after "aé"; a shorter text gives its size.
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && counted++ == characters)
            break;
    }
    return at;
}

// A word too long for a line, in pieces that each end after a slash; a piece without
// one that is still too long is cut at the line's length.
std::vector<std::string> Pieces(const std::string& word, size_t lineCharacters)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < word.size())
    {
        // Each piece keeps its trailing slash: "/usr/share/x" gives "/", "usr/", "share/" and "x".
        const size_t slash = word.find('/', start);
        const size_t end = slash == std::string::npos ? word.size() : slash + 1;
        std::string piece = word.substr(start, end - start);
        while (Characters(piece) > lineCharacters)
        {
            const size_t cut = ByteOfCharacter(piece, lineCharacters);
            pieces.push_back(piece.substr(0, cut));
            piece.erase(0, cut);
        }
        pieces.push_back(piece);
        start = end;
    }
    return pieces;
}

class LineFiller
{
public:
    LineFiller(std::string& out, size_t lineCharacters) : mOut(out), mLineCharacters(lineCharacters)
    {
    }

    // Adds a word, after a space when it is not glued to the one before it.
    void Add(const std::string& word, bool glued)
    {
        const size_t length = Characters(word);
        const size_t gap = glued || mLength == 0 ? 0 : 1;
        // An empty line never breaks, so no blank line comes before a first word. With a limit of
        // 10, a line of 6 plus a space and a 4-character word makes 11, so the word starts a new
        // line.
        if (mLength > 0 && mLength + gap + length > mLineCharacters)
        {
            mOut += '\n';
            mLength = 0;
        }
        else if (gap)
        {
            mOut += ' ';
            ++mLength;
        }
        mOut += word;
        mLength += length;
    }

private:
    std::string& mOut;
    size_t mLineCharacters;
    size_t mLength = 0;
};

void BreakLine(const std::string& line, size_t lineCharacters, std::string& out)
{
    LineFiller filler(out, lineCharacters);
    size_t start = 0;
    while (start < line.size())
    {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string word = line.substr(start, end - start);
        if (Characters(word) <= lineCharacters)
        {
            filler.Add(word, false);
        }
        else
        {
            bool glued = false;
            for (const std::string& piece : Pieces(word, lineCharacters))
            {
                filler.Add(piece, glued);
                glued = true;
            }
        }
        // An empty word from a run of spaces adds only a separating space, or nothing at the start
        // of a line.
        start = end + 1;
    }
}
} // namespace

std::string BreakBoxText(const std::string& text, size_t lineCharacters)
{
    // A limit of 0 would have Pieces cut zero-byte pieces without end, so the text comes back
    // unbroken.
    if (lineCharacters == 0)
        return text;
    std::string out;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find('\n', start);
        // Each line of the text gets a fresh LineFiller, so its count starts again at 0.
        BreakLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                  lineCharacters, out);
        if (end == std::string::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

} // namespace platform
