// Reading descriptor files: the file's characters, commands collected from them, and
// each command cut into tokens and lists.
#include "resources/DescParserW.h"

#include "core/StringHelpers.h"
#include "platform/files/FileOpen.h"

#include <cstdio>
#include <optional>

namespace Dudi
{

namespace
{

// The characters of a descriptor file: UTF-16 in either byte order after a byte-order
// mark, else one character per byte.
class DescriptorChars
{
public:
    explicit DescriptorChars(std::vector<unsigned char> bytes) : mBytes(std::move(bytes))
    {
        // Only the byte-order marks FF FE (little-endian) and FE FF (big-endian) sum to 0x1FD, so
        // the file is read as UTF-16 exactly when one of them opens it, and reading starts after
        // the mark.
        if (mBytes.size() >= 2 && mBytes[0] + mBytes[1] == 0x1FD)
        {
            mWide = true;
            mBigEndian = mBytes[0] == 0xFE;
            mPos = 2;
        }
    }

    std::optional<wchar_t> Next()
    {
        if (!mWide)
        {
            if (mPos >= mBytes.size())
                return std::nullopt;
            return wchar_t(mBytes[mPos++]);
        }
        // In wide mode an odd trailing byte cannot form a unit and is ignored.
        if (mPos + 2 > mBytes.size())
            return std::nullopt;
        const unsigned first = mBytes[mPos];
        const unsigned second = mBytes[mPos + 1];
        mPos += 2;
        // Example: bytes 41 00 give unit 0x0041 read little-endian, and 0x4100 read big-endian.
        const unsigned unit = mBigEndian ? (first << 8 | second) : (second << 8 | first);
        if (unit == 0xFFFF)
        {
            // A 0xFFFF unit ends the input for good: the position moves to the end, so later calls
            // return nothing too.
            mPos = mBytes.size();
            return std::nullopt;
        }
        return wchar_t(unit);
    }

private:
    std::vector<unsigned char> mBytes;
    size_t mPos = 0;
    bool mWide = false;
    bool mBigEndian = false;
};

// Appends the file's bytes in 4096-byte chunks until fread returns 0; false only when the file
// cannot be opened.
bool ReadWholeFile(const std::string& fileName, std::vector<unsigned char>& bytes)
{
    FILE* file = platform::OpenFile(fileName, "rb");
    if (!file)
        return false;
    unsigned char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    fclose(file);
    return true;
}

bool IsQuote(wchar_t c)
{
    return c == L'\'' || c == L'"';
}

// These end a token outside quotes; the newline is among them because LoadDescriptor keeps line
// breaks inside a command.
bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L',';
}

} // namespace

// Records the message and returns false, so a failure can be reported as return Error(...).
bool DescParserW::Error(const std::wstring& message)
{
    mError = message;
    return false;
}

DataElement* DescParserW::FindDefine(const std::wstring& name)
{
    // The name is upper-cased before the lookup, so it only matches keys stored in upper case; the
    // map keeps ownership of the element returned.
    auto found = mDefineMap.find(WStringToUpper(name));
    return found == mDefineMap.end() ? nullptr : found->second.get();
}

bool DescParserW::LoadDescriptor(const std::string& fileName)
{
    // Cleared so that only this call's failure is reported.
    mError.clear();
    mCurrentLineNum = 0;

    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(fileName, bytes))
        return Error(L"Unable to open \"" + StringToWString(fileName) + L"\"");
    DescriptorChars chars(std::move(bytes));

    bool ok = true;
    int32_t lineCounter = 0;
    // Holds one character to be read again after a command was ended on it.
    std::optional<wchar_t> heldBack;
    bool atLineStart = true;
    bool indented = false;
    bool inComment = false;
    bool inSingleQuotes = false;
    bool inDoubleQuotes = false;
    bool escapePending = false;
    mCurrentLine.clear();

    // Notes the 1-based line of a command's first character, so a failure while parsing it can
    // tell where it began.
    auto append = [&](wchar_t c)
    {
        if (mCurrentLine.empty())
            mCurrentLineNum = lineCounter + 1;
        mCurrentLine += c;
    };
    // Ends the command collected so far; false when it failed.
    auto endCommand = [&]()
    {
        // Every quote, escape and comment state is reset, so one command's open quote cannot run
        // into the next; an empty command succeeds without parsing.
        atLineStart = true;
        indented = inComment = inSingleQuotes = inDoubleQuotes = escapePending = false;
        if (mCurrentLine.empty())
            return true;
        const bool done = ParseDescriptorLine(mCurrentLine);
        mCurrentLine.clear();
        return done;
    };

    while (ok)
    {
        // A held-back character comes before the file continues; endCommand has emptied the
        // collected text by then, so the same character cannot end a command twice.
        std::optional<wchar_t> next = heldBack ? heldBack : chars.Next();
        heldBack.reset();
        if (!next)
            break;
        const wchar_t c = *next;
        // Carriage returns are dropped, so a CR LF line end counts as one newline.
        if (c == L'\r')
            continue;
        if (c == L'\n')
            ++lineCounter;
        if (atLineStart)
        {
            // Leading blanks are skipped but remembered: in indent mode they mark the line as a
            // continuation of the pending command.
            if (c == L' ' || c == L'\t')
            {
                indented = true;
                continue;
            }
            // Blank lines add nothing to the command.
            if (c == L'\n')
                continue;
            // In indent mode a line starting in column 0 begins a new command: the pending one is
            // parsed first and this character is held back to start the next.
            if ((mCmdSep & CMDSEP_NO_INDENT) && !indented && !mCurrentLine.empty())
            {
                heldBack = c;
                ok = endCommand();
                continue;
            }
            // '#' opens a comment only as the first non-blank character of a line; the comment
            // runs to the line's end.
            if (c == L'#')
                inComment = true;
            atLineStart = false;
        }
        // A newline outside a comment stays in the command, where ParseToList treats it as a
        // separator.
        if (c == L'\n')
        {
            indented = false;
            atLineStart = true;
            if (inComment)
                inComment = false;
            else
                append(c);
            continue;
        }
        if (inComment)
            continue;
        const bool inQuotes = inSingleQuotes || inDoubleQuotes;
        // Inside quotes a pair of backslashes is kept as both characters, so ParseToList's escape
        // turns them into one literal backslash; a single one waits to see what follows.
        if (c == L'\\' && inQuotes)
        {
            if (escapePending)
            {
                append(L'\\');
                append(L'\\');
            }
            escapePending = !escapePending;
            continue;
        }
        if ((c == L'\'' && !inDoubleQuotes) || (c == L'"' && !inSingleQuotes))
        {
            // An escaped quote is kept as backslash plus quote and leaves the quote state as it
            // is, so ParseToList reads it as a literal character.
            if (escapePending)
            {
                append(L'\\');
                escapePending = false;
            }
            else if (c == L'\'')
                inSingleQuotes = !inSingleQuotes;
            else
                inDoubleQuotes = !inDoubleQuotes;
            append(c);
            continue;
        }
        // With semicolon separation a ';' outside quotes ends the command and is itself dropped.
        if (c == L';' && (mCmdSep & CMDSEP_SEMICOLON) && !inQuotes)
        {
            ok = endCommand();
            continue;
        }
        // A backslash before any other character is kept as it was written.
        if (escapePending)
        {
            append(L'\\');
            escapePending = false;
        }
        append(c);
    }
    // The last command has no terminator, so it is ended here.
    if (ok)
        ok = endCommand();

    mCurrentLine.clear();
    mCurrentLineNum = 0;
    return ok;
}

// An empty command succeeds; a command whose first element is a list has no command word and is
// rejected; otherwise the whole list goes to HandleCommand.
bool DescParserW::ParseDescriptorLine(const std::wstring& text)
{
    ListDataElement params;
    if (!ParseToList(text, params, false, nullptr))
        return false;
    if (params.mElementVector.empty())
        return true;
    if (params.mElementVector[0]->mIsList)
        return Error(L"Missing Command");
    return HandleCommand(params);
}

bool DescParserW::ParseToList(const std::wstring& text, ListDataElement& list, bool nested,
                              size_t* position)
{
    size_t start = 0;
    // At top level the position is a local counter from 0; a nested call shares its caller's
    // position, so the caller resumes just after the child's ')'.
    size_t& pos = position ? *position : start;
    bool inSingleQuotes = false;
    bool inDoubleQuotes = false;
    bool escapePending = false;
    // The element being extended, null between tokens; a separator resets it so the next character
    // starts a new element.
    SingleDataElementW* token = nullptr;

    auto appendToToken = [&](wchar_t c)
    {
        if (!token)
        {
            list.mElementVector.push_back(std::make_unique<SingleDataElementW>());
            token = static_cast<SingleDataElementW*>(list.mElementVector.back().get());
        }
        token->mString += c;
    };

    while (pos < text.size())
    {
        const wchar_t c = text[pos++];
        // The character after a backslash is appended literally, even a quote, parenthesis or
        // separator, and the backslash itself is dropped.
        if (escapePending)
        {
            escapePending = false;
            appendToToken(c);
            continue;
        }
        if (c == L'\\')
        {
            escapePending = true;
            continue;
        }
        // Quote characters stay in the token; Unquote removes them later.
        if (c == L'\'' && !inDoubleQuotes)
        {
            inSingleQuotes = !inSingleQuotes;
            appendToToken(c);
            continue;
        }
        if (c == L'"' && !inSingleQuotes)
        {
            inDoubleQuotes = !inDoubleQuotes;
            appendToToken(c);
            continue;
        }
        if (inSingleQuotes || inDoubleQuotes)
        {
            appendToToken(c);
            continue;
        }
        // ')' ends a nested list; at top level there is no list for it to end.
        if (c == L')')
        {
            if (nested)
                return true;
            return Error(L"Unexpected List End");
        }
        if (c == L'(')
        {
            // '(' directly after token characters is rejected: a(b) fails, while (b)c gives a list
            // followed by the token c.
            if (token)
                return Error(L"Unexpected List Start");
            // mListDepth counts the lists open across recursive calls and is brought back down
            // before the result is checked, so it is restored on failure as well.
            if (mListDepth >= kMaxListDepth)
                return Error(L"Lists Nested Too Deeply");
            auto child = std::make_unique<ListDataElement>();
            ++mListDepth;
            const bool read = ParseToList(text, *child, true, &pos);
            --mListDepth;
            if (!read)
                return false;
            list.mElementVector.push_back(std::move(child));
            continue;
        }
        if (IsSeparator(c))
        {
            token = nullptr;
            continue;
        }
        appendToToken(c);
    }

    if (inSingleQuotes)
        return Error(L"Unterminated Single Quotes");
    if (inDoubleQuotes)
        return Error(L"Unterminated Double Quotes");
    // Reaching the end of the text inside a nested call means its ')' never came.
    if (nested)
        return Error(L"Unterminated List");
    return true;
}

bool DescParserW::IsImmediate(const std::wstring& token)
{
    // A token counts as immediate when it starts with a digit, a sign or a quote; an empty token
    // does not.
    if (token.empty())
        return false;
    const wchar_t c = token[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || IsQuote(c);
}

std::wstring DescParserW::Unquote(const std::wstring& token)
{
    if (token.empty() || !IsQuote(token[0]))
        return token;
    const wchar_t quote = token[0];
    std::wstring text;
    for (size_t i = 1; i < token.size(); ++i)
    {
        // A quote is dropped unless the character before it is also a quote: 'a''b' gives a'b, the
        // closing quote after b being dropped.
        if (token[i] != quote || token[i - 1] == quote)
            text += token[i];
    }
    return text;
}

} // namespace Dudi
