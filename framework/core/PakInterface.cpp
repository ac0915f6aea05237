// The pak layer: publication, mounting archives, names and reading files.
#include "PakInterface.h"

#include "PakFormat.h"
#include "platform/files/FileOpen.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace Dudi
{

namespace
{
// The instance the accessors route through. The first constructed PakInterface sets it, and that
// instance's destructor clears it.
PakInterface* gPublishedPakInterface = nullptr;

char UpperAscii(char c)
{
    // ASCII-only upper-casing that does not depend on the locale, used both for map keys and for
    // path comparisons.
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string UpperCased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), UpperAscii);
    return text;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsReadMode(const char* mode)
{
    const std::string upper = UpperCased(mode);
    // Only plain reads, in any letter case, may come from an archive; every other mode goes to the
    // disk.
    return upper == "R" || upper == "RB" || upper == "RT";
}

// An absolute path below the working folder, made relative to it.
std::string RelativeToWorkingFolder(const std::string& path)
{
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (error)
        return path;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    if (path.size() < folder.size())
        return path;
    // Separators in the path compare as '/', and letters compare without case. A path under the
    // working folder is cut to the part after it; any mismatch keeps the whole path.
    for (size_t i = 0; i < folder.size(); ++i)
    {
        const char c = IsSeparator(path[i]) ? '/' : path[i];
        if (UpperAscii(c) != UpperAscii(folder[i]))
            return path;
    }
    return path.substr(folder.size());
}
} // namespace

// Constructed during static initialisation. Unless another instance was made first, its
// constructor publishes it.
PakInterface* gPakInterface = new PakInterface;

PakInterface* LookupPakInterface()
{
    return gPublishedPakInterface;
}

PakInterface::PakInterface()
{
    if (!LookupPakInterface())
        gPublishedPakInterface = this;
}

PakInterface::~PakInterface()
{
    if (gPublishedPakInterface == this)
        gPublishedPakInterface = nullptr;
}

std::string CanonicalizePakPath(const std::string& path)
{
    // The result is upper-case with single backslashes, the form of the record map's keys:
    // "data//Img/../a.png" gives "DATA\A.PNG".
    const std::string rest =
        !path.empty() && IsSeparator(path[0]) ? RelativeToWorkingFolder(path) : path;
    std::string out;
    bool afterSeparator = false;
    for (size_t i = 0; i < rest.size(); ++i)
    {
        const char c = rest[i];
        if (IsSeparator(c))
        {
            if (!afterSeparator)
                out += '\\';
            afterSeparator = true;
            continue;
        }
        // ".." only counts right after a separator; at the very start of the path it is copied as
        // text.
        if (c == '.' && afterSeparator && i + 1 < rest.size() && rest[i + 1] == '.')
        {
            // Step back over the separator to the start of the component before it,
            // unless there is none to remove (the start, or another "..").
            const size_t previous = out.rfind('\\', out.size() - 2);
            const size_t componentStart = previous == std::string::npos ? 0 : previous + 1;
            if (out.compare(componentStart, std::string::npos, "..\\") != 0)
            {
                out.erase(componentStart);
                // Skips the second dot and any separator after it. afterSeparator stays true so
                // the next separator is not doubled, unless everything was removed.
                ++i;
                if (i + 1 < rest.size() && IsSeparator(rest[i + 1]))
                    ++i;
                afterSeparator = !out.empty();
                continue;
            }
        }
        out += UpperAscii(c);
        afterSeparator = false;
    }
    return out;
}

bool PakInterface::MountPakFile(const std::string& fileName)
{
    // The collection is added before reading because the reading record points at it. Every
    // refusal removes it again.
    mPakCollections.emplace_back();
    PakCollection& collection = mPakCollections.back();
    if (!collection.mMapping.Open(fileName))
    {
        mPakCollections.pop_back();
        return false;
    }

    // The header and table are read with the layer's own reading, through a record
    // that spans the whole archive and is never put in the map.
    const size_t archiveSize = collection.mMapping.Size();
    PakRecord whole;
    whole.mCollection = &collection;
    // Positions and sizes in records are 32-bit, so larger archives are refused below.
    whole.mSize = int32_t(std::min(archiveSize, size_t(INT32_MAX)));
    PakFile reader;
    reader.mRecord = &whole;
    // Reads go through FRead, which undoes the scrambling, so the header and table compare as
    // plain bytes. A short read counts as a failure.
    auto read = [&](void* bytes, size_t count) { return FRead(bytes, 1, count, &reader) == count; };

    struct Entry
    {
        std::string name;
        uint64_t offset; // within the data area
        uint32_t size;
        uint64_t fileTime;
    };
    std::vector<Entry> entries;
    std::string problem;
    unsigned char header[8];
    if (archiveSize > size_t(INT32_MAX))
        problem = "it is larger than 2 GiB";
    else if (!read(header, sizeof(header)))
        problem = "it is too short for the header";
    else if (PakFormat::ReadU32(header) != PakFormat::kMagic)
        problem = "wrong magic number";
    else if (PakFormat::ReadU32(header + 4) != PakFormat::kVersion)
        problem = "unknown version " + std::to_string(PakFormat::ReadU32(header + 4));

    uint64_t dataOffset = 0;
    while (problem.empty())
    {
        unsigned char flags = 0;
        if (!read(&flags, 1))
        {
            problem = "the table has no end";
            break;
        }
        if (flags & PakFormat::kEndOfTable)
            break;
        unsigned char nameLength = 0;
        unsigned char sizeAndTime[12];
        std::string name;
        bool complete = read(&nameLength, 1);
        name.resize(nameLength);
        complete =
            complete && read(name.data(), name.size()) && read(sizeAndTime, sizeof(sizeAndTime));
        if (!complete)
        {
            problem = "entry " + std::to_string(entries.size() + 1) + " is cut off";
            break;
        }
        const uint32_t size = PakFormat::ReadU32(sizeAndTime);
        // Each file's offset is the sum of the sizes before it, since the data follows back to
        // back in table order.
        entries.push_back({name, dataOffset, size, PakFormat::ReadU64(sizeAndTime + 4)});
        dataOffset += size;
    }

    // The data area starts right after the end-of-table byte, where the reader now stands.
    const uint64_t dataStart = uint64_t(FTell(&reader));
    for (const Entry& entry : entries)
    {
        if (!problem.empty())
            break;
        // The sums are 64-bit, so a huge entry size cannot wrap past this check. Once every entry
        // fits, the archive is at most INT32_MAX bytes, so the int32 casts below hold.
        if (dataStart + entry.offset + entry.size > archiveSize)
            problem = "entry \"" + entry.name + "\" runs past the end of the archive";
    }
    if (!problem.empty())
    {
        platform::DebugOutput("Pak archive " + fileName + " refused: " + problem + "\n");
        mPakCollections.pop_back();
        return false;
    }

    for (const Entry& entry : entries)
    {
        // Names are looked up with backslashes: an archive written with slashes is found.
        std::string name = entry.name;
        std::replace(name.begin(), name.end(), '/', '\\');
        // A name already in the map, from this archive or an earlier one, is overwritten, so the
        // last mounted entry wins.
        PakRecord& record = mPakRecordMap[UpperCased(name)];
        record.mCollection = &collection;
        record.mFileName = name;
        record.mFileTime = entry.fileTime;
        record.mStartPos = int32_t(dataStart + entry.offset);
        record.mSize = int32_t(entry.size);
    }
    return true;
}

PakFile* PakInterface::FOpenW(const std::wstring&, const std::wstring&)
{
    return nullptr;
}

PakFile* PakInterface::FOpen(const std::string& name, const char* mode)
{
    if (IsReadMode(mode))
    {
        // Names found in no archive fall through to the disk under the name as given.
        const auto found = mPakRecordMap.find(CanonicalizePakPath(name));
        if (found != mPakRecordMap.end())
            return new PakFile{&found->second, 0, nullptr};
    }
    FILE* stream = platform::OpenFile(name, mode);
    return stream ? new PakFile{nullptr, 0, stream} : nullptr;
}

int PakInterface::FClose(PakFile* file)
{
    if (!file->mRecord)
        std::fclose(file->mFile);
    delete file;
    return 0;
}

int PakInterface::FSeek(PakFile* file, long offset, int origin)
{
    if (!file->mRecord)
        return std::fseek(file->mFile, offset, origin);
    // Offsets beyond any archive's size clamp alike; bounding them first keeps the
    // sums below from overflowing.
    const int64_t size = file->mRecord->mSize;
    const int64_t bounded = std::clamp<int64_t>(offset, -int64_t(INT32_MAX), INT32_MAX);
    int64_t position = file->mPos;
    if (origin == SEEK_SET)
        position = bounded;
    else if (origin == SEEK_CUR)
        position += bounded;
    else if (origin == SEEK_END)
        position = size + bounded;
    // Example: with size 100, SEEK_END with -10 gives 90, and SEEK_SET with 500 clamps to 100. An
    // unknown origin leaves the position as it was.
    file->mPos = int32_t(std::clamp<int64_t>(position, 0, size));
    return 0;
}

long PakInterface::FTell(PakFile* file)
{
    return file->mRecord ? file->mPos : std::ftell(file->mFile);
}

size_t PakInterface::FRead(void* buffer, size_t elementSize, size_t count, PakFile* file)
{
    if (!file->mRecord)
        return std::fread(buffer, elementSize, count, file->mFile);
    if (elementSize == 0)
        return 0;
    const size_t left = size_t(file->mRecord->mSize - file->mPos);
    // Comparing count with left / elementSize keeps elementSize * count from overflowing. Example:
    // with 10 bytes left, elementSize 4 and count 3, 3 > 2, so all 10 bytes are copied and 2 is
    // returned, like a short fread.
    const size_t bytes = count > left / elementSize ? left : elementSize * count;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (bytes > 0)
    {
        std::memcpy(out, RecordBytes(*file), bytes);
        // Bytes are copied out of the mapping first and descrambled in the caller's buffer,
        // leaving the mapping untouched.
        PakFormat::Scramble(out, bytes);
        file->mPos += int32_t(bytes);
    }
    return bytes / elementSize;
}

int PakInterface::FGetC(PakFile* file)
{
    if (!file->mRecord)
        return std::fgetc(file->mFile);
    // Text read a character at a time comes without carriage returns.
    while (file->mPos < file->mRecord->mSize)
    {
        const unsigned char c = *RecordBytes(*file) ^ PakFormat::kScramble;
        ++file->mPos;
        // Example: stored "A\r\nB" reads as 'A', '\n', 'B'.
        if (c != '\r')
            return c;
    }
    return EOF;
}

int PakInterface::UnGetC(int character, PakFile* file)
{
    if (!file->mRecord)
        return std::ungetc(character, file->mFile);
    // The archive's own byte comes back, not the character given.
    file->mPos = std::max(file->mPos - 1, 0);
    // Returns the character to signal success, as ungetc does.
    return character;
}

wchar_t* PakInterface::FGetSW(wchar_t* buffer, int, PakFile*)
{
    return buffer;
}

char* PakInterface::FGetS(char* buffer, int size, PakFile* file)
{
    if (!file->mRecord)
        return std::fgets(buffer, size, file->mFile);
    if (size <= 0)
        return nullptr;
    int stored = 0;
    // Reading through FGetC drops carriage returns here too. A line keeps its '\n', and the buffer
    // is always terminated.
    while (stored < size - 1)
    {
        const int c = FGetC(file);
        if (c == EOF)
        {
            if (stored == 0)
                return nullptr;
            break;
        }
        buffer[stored++] = char(c);
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::FEof(PakFile* file)
{
    if (!file->mRecord)
        return std::feof(file->mFile);
    // End of file shows as soon as the last byte has been read, not only after a read fails as
    // with a stream.
    return file->mPos >= file->mRecord->mSize ? 1 : 0;
}

const unsigned char* PakInterface::RecordBytes(const PakFile& file)
{
    const PakRecord& record = *file.mRecord;
    // Callers keep mPos below mSize before dereferencing: FGetC through its loop condition, FRead
    // by reading only when bytes remain.
    return record.mCollection->mMapping.Data() + record.mStartPos + file.mPos;
}

} // namespace Dudi
