// File format, one line each:
//   ; comment                   (blank lines are ignored too)
//   [Sub\Key]                   the values below belong to this sub-key; the values
//                               before the first such line belong to the key itself
//   name=dword:4294967295       a 4-byte number
//   name=sz:text                text
//   name=binary:00ff10          bytes in hexadecimal
//   name=hex(7):00ff            bytes of any other type, or a number of another size
// Names, key parts and text escape every byte outside '!'..'~' and each of
// % = [ ] \ ; as %XX, so every byte value survives and a line never breaks.
#include "SettingsStore.h"

#include "FileOpen.h"
#include "Folders.h"
#include "ReplaceFile.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/WinCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform
{

namespace
{
// Lowercase digits for writing; HexValue lowers its input, so reading accepts uppercase too.
const char kHexDigits[] = "0123456789abcdef";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::vector<std::string> SplitParts(const std::string& path, bool slashToo)
{
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i)
    {
        const bool separator = i == path.size() || path[i] == '\\' || (slashToo && path[i] == '/');
        if (!separator)
        {
            part += path[i];
            continue;
        }
        if (!part.empty() && part != "." && part != "..")
            parts.push_back(part);
        part.clear();
    }
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts, size_t first, char separator)
{
    std::string joined;
    for (size_t i = first; i < parts.size(); ++i)
    {
        if (i > first)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

std::string CanonicalSubKey(const std::string& subKey)
{
    return JoinParts(SplitParts(subKey, false), 0, '\\');
}

bool NeedsEscape(unsigned char c)
{
    // c < 0x21 is tested first, so a zero byte never reaches strchr, which would match the
    // string's terminator.
    return c < 0x21 || c > 0x7E || std::strchr("%=[]\\;", c) != nullptr;
}

// Each escaped byte becomes '%' and two lowercase hex digits: a space is %20, '=' is %3d, byte
// 0xE9 is %e9.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte))
        {
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 15];
        }
        else
            escaped += c;
    }
    return escaped;
}

std::string ToHex(const std::string& bytes)
{
    std::string hex;
    for (const char c : bytes)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 15];
    }
    return hex;
}

int HexValue(char c)
{
    // A zero char is refused before strchr, which would otherwise find the terminator and yield
    // 16.
    const char* found = c ? std::strchr(kHexDigits, LowerAscii(c)) : nullptr;
    return found ? int(found - kHexDigits) : -1;
}

bool HexPair(const std::string& text, size_t at, char& byte)
{
    // Two characters are needed at at and at + 1, so a '%' in either of the last two places of
    // text fails.
    if (at + 1 >= text.size())
        return false;
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    if (high < 0 || low < 0)
        return false;
    byte = char(high * 16 + low);
    return true;
}

// Fails on any '%' not followed by two hex digits, leaving out only partly filled.
bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        char byte;
        if (!HexPair(text, i + 1, byte))
            return false;
        out += byte;
        i += 2;
    }
    return true;
}

bool FromHex(const std::string& hex, std::string& out)
{
    out.clear();
    // An odd count of digits cannot form whole bytes.
    if (hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        char byte;
        if (!HexPair(hex, i, byte))
            return false;
        out += byte;
    }
    return true;
}

bool ParseDecimal(const std::string& text, uint32_t& value)
{
    // At most ten digits keeps number below 10^10, so it cannot overflow 64 bits; 4294967296 is
    // then refused by the range check.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t number = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + uint64_t(c - '0');
    }
    if (number > 0xFFFFFFFFull)
        return false;
    value = uint32_t(number);
    return true;
}

std::string FormatValue(const SettingsValue& value)
{
    // Decimal is used only for exactly four bytes, read little-endian: bytes 01 00 00 00 give 1. A
    // dword of another size falls through to hex(N) and keeps its bytes.
    if (value.type == RegType::Dword && value.bytes.size() == 4)
    {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = number << 8 | static_cast<unsigned char>(value.bytes[size_t(i)]);
        return "dword:" + std::to_string(number);
    }
    if (value.type == RegType::Sz)
        return "sz:" + Escape(value.bytes);
    if (value.type == RegType::Binary)
        return "binary:" + ToHex(value.bytes);
    // Any other type is written with its number: type 7 with bytes 00 ff becomes hex(7):00ff.
    return "hex(" + std::to_string(value.type) + "):" + ToHex(value.bytes);
}

bool ParseValue(const std::string& typeName, const std::string& payload, SettingsValue& value)
{
    if (typeName == "dword")
    {
        uint32_t number;
        if (!ParseDecimal(payload, number))
            return false;
        value.type = RegType::Dword;
        value.bytes.clear();
        // Stored little-endian, the order FormatValue reads back.
        for (int i = 0; i < 4; ++i)
            value.bytes += char((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (typeName == "sz")
    {
        value.type = RegType::Sz;
        return Unescape(payload, value.bytes);
    }
    if (typeName == "binary")
    {
        value.type = RegType::Binary;
        return FromHex(payload, value.bytes);
    }
    // last is used only after size > 5 is checked, so an empty typeName never reaches it; for
    // hex(7), substr(4, 1) gives "7" as the type.
    const size_t last = typeName.size() - 1;
    if (typeName.size() > 5 && typeName.compare(0, 4, "hex(") == 0 && typeName[last] == ')')
        return ParseDecimal(typeName.substr(4, last - 4), value.type) &&
               FromHex(payload, value.bytes);
    return false;
}

// A line of the file that could not be used, and why.
struct SkippedLine
{
    // Counts from 1 and includes comment and blank lines, so it points at the line in the file.
    size_t number;
    const char* reason;
};

// Fills keys from the file's text. A damaged line is skipped; so are the values below a
// damaged key line, which belong to no key that can be named.
template <typename Keys>
std::vector<SkippedLine> ParseFile(const std::string& text, Keys& keys)
{
    std::vector<SkippedLine> skipped;
    std::string key;
    bool keyDamaged = false;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size())
    {
        // Lines end at '\n'; a '\r' before it is dropped below, so CRLF files read the same.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            std::string inner;
            // Needs the closing ']' and valid escapes inside. The flag stays set until the next
            // good key line, so values under a bad header are never filed into the previous key.
            keyDamaged = line.size() < 2 || line.back() != ']' ||
                         !Unescape(line.substr(1, line.size() - 2), inner);
            if (keyDamaged)
            {
                skipped.push_back({lineNumber, "is damaged"});
                continue;
            }
            key = CanonicalSubKey(inner);
            // Creates the key even when no values follow, so an empty sub-key survives a load and
            // the next Flush.
            keys[key];
            continue;
        }
        if (keyDamaged)
        {
            skipped.push_back({lineNumber, "lies under a damaged key"});
            continue;
        }
        const size_t equals = line.find('=');
        // The colon is sought only after '=', so the type name is the text between them and the
        // payload may hold further colons.
        const size_t colon = equals == std::string::npos ? equals : line.find(':', equals);
        std::string name;
        SettingsValue value;
        if (colon == std::string::npos || !Unescape(line.substr(0, equals), name) ||
            !ParseValue(line.substr(equals + 1, colon - equals - 1), line.substr(colon + 1), value))
        {
            skipped.push_back({lineNumber, "is damaged"});
            continue;
        }
        // A later line with the same name replaces the earlier value.
        keys[key][name] = value;
    }
    return skipped;
}

} // namespace

// Lowercases ASCII letters only and compares bytes unsigned; on a common prefix the shorter string
// is less, so "abc" < "ABCD" and "ABC" ties with "abc".
bool SettingsStore::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

SettingsStore::SettingsStore(const std::string& applicationKey)
{
    // Both '/' and '\' split here: "Dudi\Game/Sub" gives company Dudi and product Game/Sub, so the
    // folder is the base plus "Dudi/Game/Sub/". An empty key leaves mPath empty.
    const std::vector<std::string> parts = SplitParts(applicationKey, true);
    if (parts.empty())
        return;
    std::string root = SettingsRoot(parts[0], JoinParts(parts, 1, '/'));
    // Without a home the settings live only as long as the program.
    mInMemory = root.empty();
    if (mInMemory)
        return;
    // A key of one part has no product folder: drop the second slash of "company//".
    if (parts.size() == 1)
        root.pop_back();
    mPath = root + "settings.cfg";
}

SettingsStore::~SettingsStore()
{
    Flush();
}

SettingsStore::Keys& SettingsStore::Contents() const
{
    // Loads once, on first use; with no path (in memory, or no key) mKeys is used as it stands.
    if (mLoaded || mPath.empty())
        return mKeys;
    mLoaded = true;
    mKeys.clear();
    // The root key exists after every load, even when the file is missing or unreadable.
    mKeys[""];
    // Leftovers are cleared before reading, in the resolved folder where ReplaceFile makes them.
    RemoveLeftoverTemporaries(ResolvePath(mPath));
    FILE* file = OpenFile(mPath, "rb");
    if (!file)
    {
        // A missing file is the normal first run and goes unlogged; any other fopen error is
        // reported.
        if (errno != ENOENT)
            DebugOutput("Settings file " + mPath + " cannot be read (" + std::strerror(errno) +
                        "); using the defaults\n");
        return mKeys;
    }
    std::string text;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // On a read error none of the text is parsed, so the defaults apply.
    if (failed)
    {
        DebugOutput("Settings file " + mPath + " cannot be read; using the defaults\n");
        return mKeys;
    }
    for (const SkippedLine& line : ParseFile(text, mKeys))
        DebugOutput("Settings file " + mPath + ": line " + std::to_string(line.number) + " " +
                    line.reason + " and is skipped\n");
    return mKeys;
}

bool SettingsStore::Flush()
{
    // Nothing to write counts as success, as does a store kept only in memory.
    if (!mChanged || mInMemory)
        return true;
    std::string text = "; Settings. Each line: name=type:value, type dword (number), sz (text),\n"
                       "; binary or hex(type) (hexadecimal bytes); %XX in names and text is one\n"
                       "; byte in hexadecimal. [key] starts a sub-key.\n";
    for (const auto& [key, values] : mKeys)
    {
        if (!key.empty())
        {
            std::string header;
            for (const std::string& part : SplitParts(key, false))
                header += (header.empty() ? "" : "\\") + Escape(part);
            text += "[" + header + "]\n";
        }
        for (const auto& [name, value] : values)
            text += Escape(name) + "=" + FormatValue(value) + "\n";
    }
    // The time of the attempt, success or not, is what FlushPaced measures from.
    mLastTryMs = GetClock().TickMs();
    if (!ReplaceFile(ResolvePath(mPath), text))
    {
        // Logs only the first failure of a run, and below only the first success after one.
        if (!mWriteFailing)
            DebugOutput("Settings file " + mPath + " cannot be written (" + std::strerror(errno) +
                        "); trying again now and then\n");
        mWriteFailing = true;
        return false;
    }
    if (mWriteFailing)
        DebugOutput("Settings file " + mPath + " is written again\n");
    mWriteFailing = false;
    mChanged = false;
    return true;
}

bool SettingsStore::FlushPaced(uint32_t retryMs)
{
    // Waits only while writes are failing and there is still something to write; otherwise this is
    // a plain Flush.
    if (mWriteFailing && mChanged && GetClock().TickMs() - mLastTryMs < retryMs)
        return false;
    return Flush();
}

bool SettingsStore::Read(const std::string& subKey, const std::string& name,
                         SettingsValue& value) const
{
    const Keys& keys = Contents();
    // The sub-key is put in canonical form; name is looked up as given.
    const auto key = keys.find(CanonicalSubKey(subKey));
    if (key == keys.end())
        return false;
    const auto found = key->second.find(name);
    if (found == key->second.end())
        return false;
    value = found->second;
    return true;
}

bool SettingsStore::Write(const std::string& subKey, const std::string& name,
                          const SettingsValue& value)
{
    // Refused only when the constructor set neither a path nor an in-memory store, as for an empty
    // key.
    if (mPath.empty() && !mInMemory)
        return false;
    Values& values = Contents()[CanonicalSubKey(subKey)];
    const auto found = values.find(name);
    // An equal value leaves mChanged alone, so repeating a write does not cause a file rewrite.
    if (found != values.end() && found->second.type == value.type &&
        found->second.bytes == value.bytes)
        return true;
    values[name] = value;
    mChanged = true;
    return true;
}

bool SettingsStore::Delete(const std::string& subKey, const std::string& name)
{
    Keys& keys = Contents();
    const auto key = keys.find(CanonicalSubKey(subKey));
    // False when the key or the name is missing; a key emptied this way stays and is still written
    // as a header.
    if (key == keys.end() || key->second.erase(name) == 0)
        return false;
    mChanged = true;
    return true;
}

} // namespace platform
