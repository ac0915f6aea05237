/*
 * Keeps the table of tagged constants and the records their values live in. Tags reach the table
 * in two ways: ScanImage searches the loaded program's data for the mark, and RecordOf registers a
 * tag the first time the running code reads it, writing its new record's address back into the
 * tag. Both ways key the same per-file map by the file name and ordinal split off the tag text.
 */
#include "core/ModVal.h"

#include "platform/system/LoadedImages.h"

#include <cctype>
#include <cstring>
#include <deque>

#ifndef DUDI_SOURCE_DIR
#define DUDI_SOURCE_DIR "."
#endif

namespace Dudi
{
namespace ModVal
{
namespace
{

std::string gSourceRoot = DUDI_SOURCE_DIR;

// The tag text ends at its terminator or, in a damaged region, at the region's end.
__attribute__((no_sanitize("address"))) std::string TagText(const unsigned char* text,
                                                            const unsigned char* end)
{
    const unsigned char* stop = text;
    while (stop < end && *stop)
        ++stop;
    return std::string(reinterpret_cast<const char*>(text), size_t(stop - text));
}

} // namespace

FileMap& GetFileMap()
{
    // Built on first use and released at exit with the other process-wide state.
    static FileMap files;
    return files;
}

std::map<std::string, int>& GetNameMap()
{
    static std::map<std::string, int> names;
    return names;
}

// Regions hold the whole program's data, including the sanitizer's poisoned guard
// bytes around globals, so the search reads them byte by byte without its checks.
__attribute__((no_sanitize("address"))) const unsigned char* FindTag(const unsigned char* from,
                                                                     const unsigned char* end)
{
    for (const unsigned char* at = from; at + kTagMarkLength <= end; ++at)
    {
        size_t matched = 0;
        while (matched < kTagMarkLength && at[matched] == kTagMark[matched])
            ++matched;
        if (matched == kTagMarkLength)
            return at;
    }
    return nullptr;
}

bool SplitTagText(std::string& text, int& ordinal, int& line)
{
    size_t at = text.size();
    const auto digitsBefore = [&text](size_t end)
    {
        size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])))
            --start;
        return start;
    };
    const size_t lineStart = digitsBefore(at);
    if (lineStart == at || lineStart == 0 || text[lineStart - 1] != ',')
        return false;
    const size_t ordinalEnd = lineStart - 1;
    const size_t ordinalStart = digitsBefore(ordinalEnd);
    if (ordinalStart == ordinalEnd || ordinalStart == 0)
        return false;
    ordinal = std::atoi(text.c_str() + ordinalStart);
    line = std::atoi(text.c_str() + lineStart);
    text.resize(ordinalStart);
    return true;
}

__attribute__((no_sanitize("address"))) bool ScanRegion(const unsigned char* start, size_t size)
{
    const unsigned char* end = start + size;
    bool found = false;
    for (const unsigned char* mark = FindTag(start, end); mark;
         mark = FindTag(mark + kTagMarkLength, end))
    {
        // A mark too near the region's start has no room before it for the state byte and address,
        // so it cannot be a tag.
        if (size_t(mark - start) < kTagMarkOffset)
            continue;
        std::string key = TagText(mark + kTagMarkLength, end);
        int ordinal = 0;
        int line = 0;
        if (!SplitTagText(key, ordinal, line))
            continue;
        char* tag = const_cast<char*>(reinterpret_cast<const char*>(mark - kTagMarkOffset));
        GetFileMap()[key].constants[ordinal] = {tag, line};
        found = true;
    }
    return found;
}

void ScanImage()
{
    // The search ends with the first run that holds any tag; runs after it are not searched.
    for (const platform::MemoryRun& run : platform::LoadedImageRuns())
        if (ScanRegion(run.start, run.size))
            return;
}

ValueRecord* RegisterConstant(char* tag)
{
    std::string key(tag + kTagMarkOffset + kTagMarkLength);
    int ordinal = 0;
    int line = 0;
    if (SplitTagText(key, ordinal, line))
    {
        FileEntry& file = GetFileMap()[key];
        file.used = true;
        // emplace keeps a place already known for this ordinal, such as one found by ScanImage.
        file.constants.emplace(ordinal, ConstantPlace{tag, line});
    }
    return CreateValueRecord(tag);
}

ValueRecord* CreateValueRecord(char* tag)
{
    // Records live as long as the program: the running code holds them through tags.
    static auto* records = new std::deque<ValueRecord>;
    // A deque leaves earlier elements where they are as it grows at the end, so addresses already
    // written into tags stay valid.
    ValueRecord* record = &records->emplace_back();
    const uint64_t address = reinterpret_cast<uintptr_t>(record);
    std::memcpy(tag + 1, &address, sizeof(address));
    // The state byte is cleared last, once the address is in place, so RecordOf only reads an
    // address from a completed tag.
    tag[0] = 0;
    return record;
}

ValueRecord* RecordOf(char* tag)
{
    // A non-zero state byte marks a tag that has not been used yet; registering it also gives it
    // its record.
    if (tag[0] != 0)
        return RegisterConstant(tag);
    uint64_t address = 0;
    std::memcpy(&address, tag + 1, sizeof(address));
    return reinterpret_cast<ValueRecord*>(uintptr_t(address));
}

void SetSourceRoot(const std::string& folder)
{
    gSourceRoot = folder;
}

std::string ResolveSourcePath(const std::string& fileKey)
{
    // Empty keys, absolute paths and an empty root come back unchanged. Otherwise "a.cpp" under
    // the root "src" becomes "src/a.cpp".
    if (fileKey.empty() || fileKey[0] == '/' || gSourceRoot.empty())
        return fileKey;
    return gSourceRoot + "/" + fileKey;
}

} // namespace ModVal
} // namespace Dudi
