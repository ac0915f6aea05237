// The process-wide, read-only file layer through which the framework reads its data:
// files held by a mounted pak archive ("main.pak" beside the executable) are served
// from the archive's memory mapping, every other file, and every open for writing,
// from the plain file system. A program without an archive therefore runs from loose
// files unchanged. Callers go through the Pak* accessors at the end of this header.
#pragma once

#include "PakInterfaceBase.h"
#include "platform/files/FileFind.h"
#include "platform/files/MappedFile.h"

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Dudi
{

// One mounted archive: the whole file, mapped read-only.
struct PakCollection
{
    platform::MappedFile mMapping;
};

// One file inside an archive.
struct PakRecord
{
    const PakCollection* mCollection = nullptr;
    std::string mFileName;  // as stored in the archive, case unchanged
    uint64_t mFileTime = 0; // FILETIME
    int32_t mStartPos = 0;  // from the start of the archive file
    int32_t mSize = 0;
};

// An open file: an archive record read at mPos, or a plain stream.
struct PakFile
{
    const PakRecord* mRecord = nullptr;
    int32_t mPos = 0; // always within 0..mRecord->mSize
    FILE* mFile = nullptr;
};

// A running search: archive entries first, in key order, then the file system's.
struct PakFindData
{
    std::string mPattern; // canonical
    std::string mLastKey;
    bool mReportedAny = false; // mLastKey holds a reported entry
    bool mSystemSearch = false;
    std::vector<platform::FoundFile> mSystemFiles;
    size_t mSystemNext = 0;
};

class PakInterface final : public PakInterfaceBase
{
public:
    // Publishes itself as the process's layer unless one is published already.
    PakInterface();
    // Unmaps the archives and withdraws the publication.
    ~PakInterface();
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Mounts one archive; its entries replace earlier ones of the same name. False,
    // with a debug-output line saying why for a damaged archive, when the file is
    // missing, unreadable or damaged; nothing of it is then mounted.
    bool MountPakFile(const std::string& fileName);

    PakFile* FOpenW(const std::wstring& name, const std::wstring& mode) override;
    PakFile* FOpen(const std::string& name, const char* mode) override;
    int FClose(PakFile* file) override;
    int FSeek(PakFile* file, long offset, int origin) override;
    long FTell(PakFile* file) override;
    size_t FRead(void* buffer, size_t elementSize, size_t count, PakFile* file) override;
    int FGetC(PakFile* file) override;
    int UnGetC(int character, PakFile* file) override;
    wchar_t* FGetSW(wchar_t* buffer, int count, PakFile* file) override;
    char* FGetS(char* buffer, int size, PakFile* file) override;
    int FEof(PakFile* file) override;
    PakFindData* FindFirstFile(const std::string& pattern, PakFindResult& result) override;
    bool FindNextFile(PakFindData* find, PakFindResult& result) override;
    bool FindClose(PakFindData* find) override;

    // The next archive entry after the last one reported that matches the search's
    // pattern: the pattern's text before its first '*' must begin the key and the text
    // after it end the key (".*" or nothing matching any end). No '*', no match.
    bool FindNextRecord(PakFindData& find, PakFindResult& result);

    std::list<PakCollection> mPakCollections;       // in mount order
    std::map<std::string, PakRecord> mPakRecordMap; // by upper-cased name

private:
    // The archive bytes at the file's read position, still scrambled.
    static const unsigned char* RecordBytes(const PakFile& file);
    bool StartSystemSearch(PakFindData& find, PakFindResult& result);
    bool NextSystemResult(PakFindData& find, PakFindResult& result);
};

// The name as archive keys are made: relative to the working folder when it lies below
// it, '/' and '\' as one '\', "x/.." parts removed, ASCII letters upper-cased.
std::string CanonicalizePakPath(const std::string& path);

// The program's layer, made before main runs. Within one process a plain pointer is
// all that other modules need to find it.
extern PakInterface* gPakInterface;

// The published layer, or null; the accessors then use plain standard streams.
PakInterface* LookupPakInterface();
PakFile* PakOpen(const std::string& name, const char* mode);
// Bytes in memory, read like a plain file through the same accessors and closed with
// PakClose; the bytes must stay in place until then. Null when no stream can be made.
PakFile* PakOpenMemory(const void* data, size_t size);
int PakClose(PakFile* file);
int PakSeek(PakFile* file, long offset, int origin);
long PakTell(PakFile* file);
size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFile* file);
int PakGetC(PakFile* file);
int PakUnGetC(int character, PakFile* file);
int PakEof(PakFile* file);

} // namespace Dudi
