/*
 * Re-reads the source files of used constants and stores the text now inside each M(...) into that
 * constant's value record. ReparseChangedFiles picks the files and tracks their dates. For each
 * file, FileReparse walks it line by line, skips strings and comments, and matches every constant
 * opener to the file's registered constants by line number, in ordinal order. The first failure to
 * open or parse stops the whole pass after a message box.
 */
#include "core/FileHelpers.h"
#include "core/ModVal.h"
#include "core/StringFormat.h"
#include "platform/files/Folders.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace Dudi
{
namespace ModVal
{
namespace
{

// The newest file date seen so far, starting from the executable's own. A value of 0 means the
// program's data has not been scanned yet.
int64_t gReferenceTime = 0;

void ShowBox(const std::string& text, const std::string& caption)
{
    platform::GetMessageBoxes().Show(text, caption, platform::BoxType::Ok);
}

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Whether the "(" at index at opens a tagged constant: M( or M1( to M9(, the M neither
// first on the line nor the end of a longer word.
bool OpensConstant(const char* line, size_t at)
{
    if (at == 0)
        return false;
    size_t m = at - 1;
    if (line[m] >= '1' && line[m] <= '9')
    {
        if (m == 0)
            return false;
        --m;
    }
    // Example: in "x = M(3)" the '(' at 5 has 'M' at 4 and a space at 3, so it opens a constant;
    // "SUM(" does not, because 'U' is a letter.
    return line[m] == 'M' && m >= 1 && !IsLetter(line[m - 1]);
}

class FileReparse
{
public:
    FileReparse(const std::string& key, FileEntry& entry)
        : mKey(key), mEntry(entry), mNext(entry.constants.begin())
    {
    }

    // False after the error box has been shown.
    bool Run(FILE* file)
    {
        char line[8192];
        while (std::fgets(line, sizeof(line), file))
        {
            ++mLine;
            size_t length = std::strlen(line);
            while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
                line[--length] = '\0';
            if (!ScanLine(line, length))
                return false;
        }
        if (mInString)
            return Fail(": Error parsing quotes");
        if (mInCComment)
            return Fail(": Error parsing c comment");
        if (mInLineComment)
            return Fail(": Error parsing c++ comment");
        return true;
    }

private:
    bool ScanLine(const char* line, size_t length)
    {
        // A backslash at the end of a line carries a // comment or a string on to the next line.
        const bool continued = length > 0 && line[length - 1] == '\\';
        if (mInLineComment)
        {
            mInLineComment = continued;
            return true;
        }
        for (size_t at = 0; at < length; ++at)
        {
            const char c = line[at];
            if (mInString)
            {
                if (c == '"' && (at == 0 || line[at - 1] != '\\'))
                    mInString = false;
                continue;
            }
            if (mInCComment)
            {
                if (c == '*' && line[at + 1] == '/')
                {
                    mInCComment = false;
                    ++at;
                }
                continue;
            }
            if (c == '"')
                mInString = true;
            else if (c == '/' && line[at + 1] == '*')
            {
                mInCComment = true;
                ++at;
            }
            else if (c == '/' && line[at + 1] == '/')
            {
                mInLineComment = continued;
                return true;
            }
            else if (c == '(' && OpensConstant(line, at) && !TakeConstant(line + at + 1))
                return false;
        }
        if (mInString && !continued)
            return Fail(": Error parsing quotes");
        return true;
    }

    bool TakeConstant(const char* argument)
    {
        const auto end = mEntry.constants.end();
        // Constants are consumed in ordinal order, so this walk relies on ordinals rising with
        // line numbers. Places on earlier lines that no opener matched are passed over.
        while (mNext != end && mNext->second.line < mLine)
            ++mNext;
        // An opener on a line with no registered constant is left alone.
        if (mNext == end || mNext->second.line != mLine)
            return true;
        char* tag = mNext->second.tag;
        ++mNext;

        ValueRecord parsed;
        // A string is tried first, then an int, then a double, so "3)" is stored as an int and
        // "1.5)" only as a double.
        if (!ParseString(argument, parsed.stringValue) && !ParseInt(argument, parsed.intValue) &&
            !ParseDouble(argument, parsed.doubleValue))
            return Fail(".  Parsing Error.");
        parsed.hasValue = true;
        *RecordOf(tag) = parsed;
        return true;
    }

    bool Fail(const char* what)
    {
        ShowBox(StrFormat("ERROR in %s on line %d%s", mKey.c_str(), mLine, what), "MODVAL ERROR");
        return false;
    }

    const std::string& mKey;
    FileEntry& mEntry;
    std::map<int, ConstantPlace>::iterator mNext;
    int mLine = 0;
    bool mInString = false;
    bool mInCComment = false;
    bool mInLineComment = false;
};

} // namespace

bool ReparseChangedFiles()
{
    if (gReferenceTime == 0)
    {
        gReferenceTime = GetFileDate(platform::ExecutablePath());
        ScanImage();
    }

    bool changed = false;
    std::string parsed;
    for (auto& [key, entry] : GetFileMap())
    {
        if (!entry.used)
            continue;
        const std::string path = ResolveSourcePath(key);
        const int64_t written = GetFileDate(path);
        // Raising the reference date means the next call reports only files written after this
        // one.
        if (written > gReferenceTime)
        {
            gReferenceTime = written;
            changed = true;
        }
        if (!parsed.empty())
            parsed += "\r\n  ";
        parsed += key;

        FILE* file = std::fopen(path.c_str(), "r");
        if (!file)
        {
            ShowBox("ERROR: Unable to open " + key + " for reparsing.", "MODVAL ERROR!");
            return false;
        }
        // Every used file is parsed, changed or not, so all values match the current sources.
        const bool read = FileReparse(key, entry).Run(file);
        std::fclose(file);
        if (!read)
            return false;
    }

    if (changed)
        return true;
    ShowBox("WARNING: No file changes detected.  Files parsed: \r\n  " +
                (parsed.empty() ? std::string("none") : parsed),
            "MODVAL WARNING!");
    return false;
}

} // namespace ModVal
} // namespace Dudi
