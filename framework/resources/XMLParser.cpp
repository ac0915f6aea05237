// The XML reader's life cycle, its choice of encoding and its three character readers.
#include "XMLParser.h"

#include "core/PakInterface.h"
#include "core/StringHelpers.h"

#include <cstdio>

namespace Dudi
{

XMLParser::XMLParser() = default;

XMLParser::~XMLParser()
{
    // The parser owns the file it reads and closes it here.
    if (mFile)
        PakClose(mFile);
}

bool XMLParser::OpenFile(const std::string& fileName)
{
    // A file that cannot be opened reaches the other overload as null and is reported there.
    return OpenFile(PakOpen(fileName, "r"), fileName);
}

bool XMLParser::OpenFile(PakFile* file, const std::string& fileName)
{
    if (!file)
    {
        mLineNum = 0;
        Fail(L"Unable to open file " + StringToWString(fileName));
        return false;
    }
    // Opening another file closes the current one, and its pushed-back characters are dropped.
    if (mFile)
        PakClose(mFile);
    mFile = file;
    mPushedBack.clear();

    // The signature bytes are looked at and then read again as part of the text.
    unsigned char start[3] = {0, 0, 0};
    // Up to three bytes are peeked and the file rewound, so the chosen reader sees the signature:
    // the UTF-8 reader drops it and the UTF-16 reader takes its byte order from it.
    const size_t got = PakRead(start, 1, sizeof(start), mFile);
    PakSeek(mFile, 0, SEEK_SET);
    mReader = &XMLParser::ReadByteChar;
    // Both UTF-16 byte orders select the same reader. Without a signature each byte is one
    // character, so UTF-8 text without one reads as one character per byte.
    if (got >= 2 &&
        ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)))
        mReader = &XMLParser::ReadUTF16Char;
    else if (got >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF)
        mReader = &XMLParser::ReadUTF8Char;

    mFileName = fileName;
    Init();
    return true;
}

void XMLParser::Fail(const std::wstring& errorText)
{
    mHasFailed = true;
    // Only records the error; callers return false themselves.
    mErrorText = errorText;
}

void XMLParser::Init()
{
    mSection.clear();
    mLastElement = nullptr;
    mErrorText.clear();
    mLineNum = 1;
    mHasFailed = false;
    mFirstChar = true;
    mByteSwap = false;
}

void XMLParser::AddAttribute(XMLElement* element, const std::wstring& name,
                             const std::wstring& value)
{
    // Map assignment: an attribute given twice keeps the later value.
    element->mAttributes[name] = value;
}

bool XMLParser::ReadByte(unsigned char& byte)
{
    return PakRead(&byte, 1, 1, mFile) == 1;
}

bool XMLParser::ReadByteChar(wchar_t& character, bool& error)
{
    // Reading bytes never errs, so false from here is always the end of the file.
    error = false;
    unsigned char byte = 0;
    if (!ReadByte(byte))
        return false;
    character = byte;
    return true;
}

bool XMLParser::ReadUTF8Char(wchar_t& character, bool& error)
{
    for (;;)
    {
        // error stays set on every failing path after the lead byte, so a sequence cut short by
        // the end of the file counts as illegal; only a missing lead byte is a clean end.
        error = true;
        unsigned char lead = 0;
        if (!ReadByte(lead))
        {
            error = false;
            return false;
        }
        uint32_t code = lead;
        if (lead >= 0x80)
        {
            int following = 0;
            // The lead's high bits give the count of continuation bytes: 110xxxxx one, 1110xxxx
            // two, 11110xxx three, 111110xx four; a continuation byte or anything higher as a lead
            // is illegal.
            if ((lead & 0xE0) == 0xC0)
                following = 1;
            else if ((lead & 0xF0) == 0xE0)
                following = 2;
            else if ((lead & 0xF8) == 0xF0)
                following = 3;
            else if ((lead & 0xFC) == 0xF8)
                following = 4;
            else
                return false;
            // 0x3F shifted right by that count keeps the lead's payload bits: 5 for one follower,
            // 4 for two, 3 for three, 2 for four.
            const uint32_t leadPayload = lead & (0x3Fu >> following);
            code = leadPayload;
            unsigned char second = 0;
            for (int i = 0; i < following; ++i)
            {
                unsigned char byte = 0;
                if (!ReadByte(byte) || (byte & 0xC0) != 0x80)
                    return false;
                if (i == 0)
                    second = byte;
                // Six bits per byte: E2 82 AC gives 2, then 2·64 + 2 = 130, then 130·64 + 44 =
                // 0x20AC.
                code = (code << 6) | (byte & 0x3F);
            }
            // Overlong forms: a shorter sequence would have held the code point.
            if (following == 1 && lead < 0xC2)
                return false;
            if (following == 2 && leadPayload == 0 && !(second & 0x20))
                return false;
            if (following == 3 && leadPayload == 0 && !(second & 0x30))
                return false;
            if (following == 4 && leadPayload == 0 && !(second & 0x38))
                return false;
            // Surrogate code points and the two noncharacters are rejected.
            if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
                return false;
        }
        if (code == 0xFEFF && mFirstChar)
        {
            mFirstChar = false;
            // A signature is skipped and the loop reads the character after it.
            continue;
        }
        // wchar_t gets the low 16 bits only: U+1F600 becomes 0xF600.
        character = wchar_t(code & 0xFFFF);
        error = false;
        return true;
    }
}

bool XMLParser::ReadUTF16Unit(wchar_t& unit)
{
    unsigned char bytes[2];
    if (PakRead(bytes, 1, 2, mFile) != 2)
        return false;
    // Little-endian unless the signature said otherwise: bytes 3C 00 give '<'.
    unit = mByteSwap ? wchar_t(bytes[0] << 8 | bytes[1]) : wchar_t(bytes[1] << 8 | bytes[0]);
    return true;
}

bool XMLParser::ReadUTF16Char(wchar_t& character, bool& error)
{
    error = false;
    wchar_t unit = 0;
    if (!ReadUTF16Unit(unit))
        return false;
    if (mFirstChar)
    {
        mFirstChar = false;
        // Read little-endian, FEFF confirms that order and FFFE (bytes FE FF) means big-endian;
        // either way the signature is skipped. A file whose first unit is no signature stays
        // little-endian.
        if (unit == 0xFEFF || unit == 0xFFFE)
        {
            mByteSwap = unit == 0xFFFE;
            if (!ReadUTF16Unit(unit))
                return false;
        }
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return false;
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        wchar_t second = 0;
        if (!ReadUTF16Unit(second) || second < 0xDC00 || second > 0xDFFF)
            return false;
        // A high and a low surrogate combine into one code point, cut to its low 16 bits as in the
        // UTF-8 reader: D83D DE00 gives 0x1F600, stored as 0xF600.
        const uint32_t code = 0x10000 + (uint32_t(unit) - 0xD800) * 1024 + (second - 0xDC00);
        unit = wchar_t(code & 0xFFFF);
    }
    character = unit;
    return true;
}

} // namespace Dudi
