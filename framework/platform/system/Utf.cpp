/*
 * Converts between UTF-16 code units held in std::wstring and UTF-8 without any locale.
 * Utf16ToUtf8 joins surrogate pairs into code points and hands each one to AppendUtf8. Utf8ToUtf16
 * decodes one sequence at a time and rejects overlong, out-of-range and surrogate values. It then
 * splits code points above 0xFFFF into surrogate pairs.
 */
#include "Utf.h"

#include <cstdint>

namespace platform
{

namespace
{
// Takes code points up to 0x10FFFF. For example, 0xE9 becomes 0xC3 (0xC0 | 3) followed by 0xA9
// (0x80 | 0x29).
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
        out += char(cp);
    else if (cp < 0x800)
    {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    else
    {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string Utf16ToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Where wchar_t is wider than 16 bits, only the low 16 bits count as the code unit.
        uint32_t unit = uint32_t(text[i]) & 0xFFFF;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size())
        {
            const uint32_t low = uint32_t(text[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low < 0xE000)
            {
                // Example: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A high surrogate with no low one after it, or a lone low surrogate, becomes U+FFFD.
        if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return out;
}

std::wstring Utf8ToUtf16(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const uint8_t lead = uint8_t(text[i]);
        int extra = -1;
        uint32_t cp = 0;
        // Continuation bytes, 0xC0, 0xC1 and 0xF5 and above leave extra at -1, so they are
        // rejected as lead bytes.
        if (lead < 0x80)
            extra = 0, cp = lead;
        else if (lead >= 0xC2 && lead < 0xE0)
            extra = 1, cp = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0)
            extra = 2, cp = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF5)
            extra = 3, cp = lead & 0x07;

        bool valid = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k)
        {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        static const uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
        // kShortest is read only when valid, so extra is between 0 and 3. For example, E0 80 80
        // decodes to 0, which is below 0x800, so it is rejected as overlong.
        if (valid && (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            valid = false;
        if (!valid)
        {
            out += wchar_t(0xFFFD);
            // Only the lead byte is skipped, so each byte after it is tried again as a lead byte.
            ++i;
            continue;
        }
        if (cp >= 0x10000)
        {
            // Example: 0x1F600 - 0x10000 = 0xF600, which gives 0xD800 + 0x3D and 0xDC00 + 0x200.
            cp -= 0x10000;
            out += wchar_t(0xD800 + (cp >> 10));
            out += wchar_t(0xDC00 + (cp & 0x3FF));
        }
        else
            out += wchar_t(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

} // namespace platform
