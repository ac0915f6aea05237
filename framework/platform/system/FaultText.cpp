/*
 * Builds text into a buffer the caller gives, with hex and decimal numbers and CR LF line ends,
 * and reads the process's memory map to find which mapping and module hold an address. The work
 * uses only stack buffers and plain open, read and write calls. ModuleSearch takes map lines one
 * at a time. It tracks where each module begins and counts its segments. It stops at the line
 * holding the address and fills in a ModuleSpot with the file path, the segment number and the
 * offset from the load base.
 */
#include "FaultText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{

// Emptying the buffer at once means a text that is never written to still reads as an empty
// string.
FaultText::FaultText(char* buffer, size_t size) : mBuffer(buffer), mSize(size)
{
    if (mSize > 0)
        mBuffer[0] = '\0';
}

void FaultText::Put(const char* text, size_t length)
{
    // One byte is always kept for the terminating zero, and anything beyond is dropped silently; a
    // buffer of size 4 holds at most 3 characters.
    for (size_t i = 0; i < length && mLength + 1 < mSize; ++i)
        mBuffer[mLength++] = text[i];
    if (mSize > 0)
        mBuffer[mLength] = '\0';
}

void FaultText::Put(const char* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    Put(text, length);
}

void FaultText::Hex(uint64_t value, int digits)
{
    char reversed[16];
    int count = 0;
    // Digits come out lowest first, and the do-while gives "0" for zero. Padding stops at 16
    // digits, so Hex(0x1A, 4) gives "001A".
    do
    {
        reversed[count++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    while (count < digits && count < 16)
        reversed[count++] = '0';
    char text[16];
    for (int i = 0; i < count; ++i)
        text[i] = reversed[count - 1 - i];
    Put(text, size_t(count));
}

void FaultText::Dec(long long value)
{
    if (value < 0)
        Put("-");
    // Negating in unsigned arithmetic keeps the smallest long long from overflowing.
    unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : value;
    char reversed[20];
    int count = 0;
    do
    {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char text[20];
    for (int i = 0; i < count; ++i)
        text[i] = reversed[count - 1 - i];
    Put(text, size_t(count));
}

void FaultText::Line()
{
    Put("\r\n", 2);
}

namespace
{

// One line of a memory map: "start-end perms offset device inode   path".
struct MapLine
{
    uintptr_t start = 0;
    uintptr_t end = 0;
    uintptr_t fileOffset = 0;
    const char* path = "";
    size_t pathLength = 0;
};

bool ReadHex(const char*& text, const char* end, uintptr_t& value)
{
    value = 0;
    const char* begin = text;
    for (; text < end; ++text)
    {
        const char c = *text;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + uintptr_t(digit);
    }
    return text != begin;
}

void SkipField(const char*& text, const char* end)
{
    while (text < end && *text != ' ')
        ++text;
    while (text < end && *text == ' ')
        ++text;
}

// For "7f00-7f10 r-xp 00001000 08:01 123   /lib/x.so" this gives start 0x7f00, end 0x7f10, offset
// 0x1000 and path "/lib/x.so". The path points into the caller's text and is not copied. An
// anonymous mapping yields an empty path.
bool ParseMapLine(const char* text, const char* end, MapLine& line)
{
    if (!ReadHex(text, end, line.start) || text >= end || *text++ != '-')
        return false;
    if (!ReadHex(text, end, line.end))
        return false;
    // ReadHex stops on the space, so the spaces are skipped to leave SkipField at the start of the
    // next field.
    while (text < end && *text == ' ')
        ++text;
    SkipField(text, end); // permissions
    if (!ReadHex(text, end, line.fileOffset))
        return false;
    while (text < end && *text == ' ')
        ++text;
    SkipField(text, end); // device
    SkipField(text, end); // inode
    line.path = text;
    line.pathLength = size_t(end - text);
    return true;
}

bool SamePath(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Walks the lines of a map in order, keeping what FindModule needs across them.
class ModuleSearch
{
public:
    ModuleSearch(uintptr_t address, ModuleSpot& spot) : mAddress(address), mSpot(spot)
    {
        // The spot starts empty, so its path stays empty when no module holds the address.
        mSpot = ModuleSpot();
    }

    // False once the address was found.
    bool Take(const char* text, const char* end)
    {
        MapLine line;
        if (!ParseMapLine(text, end, line))
            return true;
        // A path that differs from the last line's starts a new module. For /a.so mapped at 0x1000
        // with offset 0 and at 0x3000 with offset 0x2000, both lines give base 0x1000, and 0x3010
        // is segment 2, offset 0x2010.
        if (!SamePath(line.path, line.pathLength, mPath, mPathLength))
        {
            mBase = line.start - line.fileOffset;
            mSegment = 0;
            mPathLength = line.pathLength < sizeof(mPath) ? line.pathLength : sizeof(mPath) - 1;
            for (size_t i = 0; i < mPathLength; ++i)
                mPath[i] = line.path[i];
        }
        ++mSegment;
        if (mAddress < line.start || mAddress >= line.end)
            return true;
        // The end is kept even for anonymous memory or the stack, which lets FindMappingEnd bound
        // a thread's stack.
        mEnd = line.end;
        // Anonymous memory and the kernel's own areas ("[stack]") belong to no module.
        if (mPathLength > 0 && mPath[0] == '/')
        {
            FaultText path(mSpot.path, sizeof(mSpot.path));
            path.Put(mPath, mPathLength);
            mSpot.segment = mSegment;
            mSpot.offset = mAddress - mBase;
        }
        mFound = true;
        return false;
    }

    bool Found() const { return mFound; }
    uintptr_t End() const { return mEnd; }

private:
    uintptr_t mAddress;
    ModuleSpot& mSpot;
    char mPath[256] = {};
    size_t mPathLength = 0;
    uintptr_t mBase = 0;
    int mSegment = 0;
    uintptr_t mEnd = 0;
    bool mFound = false;
};

// Feeds /proc/self/maps to the search line by line, in pieces read into the stack.
void SearchProcessMap(ModuleSearch& search)
{
    const int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    // A line past 512 characters loses the rest. Only lines ended by a newline reach the search.
    char line[512];
    size_t lineLength = 0;
    char piece[4096];
    bool searching = true;
    while (searching)
    {
        const ssize_t got = read(file, piece, sizeof(piece));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got && searching; ++i)
        {
            if (piece[i] == '\n')
            {
                // When Take reports the address found, both loops stop.
                searching = search.Take(line, line + lineLength);
                lineLength = 0;
            }
            else if (lineLength < sizeof(line))
            {
                line[lineLength++] = piece[i];
            }
        }
    }
    close(file);
}

} // namespace

bool FindModule(uintptr_t address, ModuleSpot& spot)
{
    ModuleSearch search(address, spot);
    SearchProcessMap(search);
    // This is true only for a file-backed module. An address in anonymous memory is found but
    // still gives false.
    return spot.path[0] != '\0';
}

bool FindMappingEnd(uintptr_t address, uintptr_t& end)
{
    ModuleSpot spot;
    ModuleSearch search(address, spot);
    SearchProcessMap(search);
    end = search.End();
    // Any mapping that holds the address counts here, module or not.
    return search.Found();
}

// Runs the same search over map text held in memory. A last line that ends at the terminating zero
// rather than a newline is taken too.
bool FindModuleInMap(const char* map, uintptr_t address, ModuleSpot& spot)
{
    ModuleSearch search(address, spot);
    const char* line = map;
    for (const char* c = map;; ++c)
    {
        if (*c == '\n' || *c == '\0')
        {
            if (!search.Take(line, c) || *c == '\0')
                break;
            line = c + 1;
        }
    }
    return spot.path[0] != '\0';
}

// Returns what follows the last slash or backslash, or the whole path when it has neither.
const char* FileNamePart(const char* path)
{
    const char* part = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\')
            part = c + 1;
    return part;
}

// Partial writes move on to the rest, and an interrupted call is retried. An error or a zero-byte
// write ends it silently.
void WriteAll(int file, const char* data, size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(file, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= size_t(written);
    }
}

} // namespace platform
