/*
 * Turns a file's bytes into UTF-16 code units held in memory, hands them out one at a time, reads
 * them back as lines, and writes text back as little-endian UTF-16 bytes. Open reads the whole
 * file and passes it to SetBytes, which decodes it and resets the read position; Next then walks
 * the units, and ReadWideLine builds lines from them.
 */
#include "WideTextFile.h"

#include "platform/files/FileOpen.h"
#include "platform/system/Utf.h"

namespace Dudi
{

namespace
{
bool StartsWith(const std::string& bytes, const char* signature)
{
    // When the bytes are shorter than the signature, only what is there is compared, so they never
    // match.
    return bytes.compare(0, std::char_traits<char>::length(signature), signature) == 0;
}

// CR LF becomes LF; a CR alone stays.
std::wstring JoinCarriageReturns(const std::wstring& units)
{
    std::wstring joined;
    joined.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        // Only the CR of a CR LF pair is dropped; the LF after it stays.
        if (units[i] == L'\r' && i + 1 < units.size() && units[i + 1] == L'\n')
            continue;
        joined += units[i];
    }
    return joined;
}
} // namespace

bool WideTextFile::Open(const std::string& path, Form form)
{
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes))
        return false;
    SetBytes(bytes, form);
    return true;
}

void WideTextFile::SetBytes(const std::string& bytes, Form form)
{
    // Each call starts over, clearing the units, the position and the odd-byte flag left by
    // earlier bytes.
    mUnits.clear();
    mPosition = 0;
    mOddByte = false;
    size_t start = 0;
    if (form == Form::UnicodeText)
    {
        if (StartsWith(bytes, "\xEF\xBB\xBF"))
        {
            // A UTF-8 file never sets the odd-byte flag.
            mUnits = JoinCarriageReturns(platform::Utf8ToUtf16(bytes.substr(3)));
            return;
        }
        if (StartsWith(bytes, "\xFF\xFE"))
            start = 2;
    }
    mUnits.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2)
        mUnits += wchar_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    // Example: FF FE 41 00 42 gives one unit 'A' and sets the flag, because the last byte, 42, has
    // no partner.
    mOddByte = (bytes.size() - start) % 2 != 0;
    if (form == Form::UnicodeText)
        mUnits = JoinCarriageReturns(mUnits);
}

std::wstring ReadWideLine(WideTextFile& file)
{
    std::wstring line;
    for (int unit = file.Next(); unit >= 0; unit = file.Next())
    {
        if (unit == L'\n')
        {
            // Line feeds before any other character are skipped, so blank lines do not end the
            // reading.
            if (line.empty())
                continue;
            break;
        }
        if (unit == L'\t')
            line.append(4, L' ');
        else if (unit == L'n' && !line.empty() && line.back() == L'\\')
            line.back() = L'\n';
        else
            line += wchar_t(unit);
    }
    return line;
}

void WriteWideText(std::string& bytes, const std::wstring& text)
{
    for (const wchar_t unit : text)
    {
        // The low byte goes first, the order SetBytes reads; no signature is written.
        bytes += char(unit & 0xFF);
        bytes += char((unit >> 8) & 0xFF);
    }
}

} // namespace Dudi
