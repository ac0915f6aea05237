// File searches through the pak layer: the archives' entries first, in key order,
// then the file system's matches, so a file present in both is reported twice.
#include "PakInterface.h"

#include "platform/window/WinCodes.h"

namespace Dudi
{

// The pattern is canonicalized once, so it compares directly with the upper-cased archive keys and
// is also the form passed on to the file-system search. Archive entries are tried first, then the
// file system; when neither gives a first result, the handle is freed here and the caller gets
// null.
PakFindData* PakInterface::FindFirstFile(const std::string& pattern, PakFindResult& result)
{
    PakFindData* find = new PakFindData;
    find->mPattern = CanonicalizePakPath(pattern);
    if (FindNextRecord(*find, result) || StartSystemSearch(*find, result))
        return find;
    delete find;
    return nullptr;
}

bool PakInterface::FindNextFile(PakFindData* find, PakFindResult& result)
{
    // Once the file-system phase has begun, archive entries are never revisited; mSystemSearch is
    // only set when that phase has something to report.
    if (find->mSystemSearch)
        return NextSystemResult(*find, result);
    // When the archive entries run out, this call switches the handle to the file-system phase and
    // returns its first match.
    return FindNextRecord(*find, result) || StartSystemSearch(*find, result);
}

bool PakInterface::FindClose(PakFindData* find)
{
    delete find;
    return true;
}

bool PakInterface::FindNextRecord(PakFindData& find, PakFindResult& result)
{
    const size_t star = find.mPattern.find('*');
    // A pattern without '*' matches no archive entry, so such a search goes straight to the file
    // system.
    if (star == std::string::npos)
        return false;
    const std::string prefix = find.mPattern.substr(0, star);
    const std::string suffix = find.mPattern.substr(star + 1);
    // For "DATA\*.*", the prefix is "DATA\" and the suffix ".*", so every key beginning with
    // "DATA\" matches, including keys in deeper folders, because only the prefix is tested.
    const bool anyEnd = suffix.empty() || suffix == ".*";

    auto record = mPakRecordMap.begin();
    // Resuming relies on the map's key order: the search finds the last reported key and steps
    // past it. If that key is no longer in the map, the archive phase ends.
    if (find.mReportedAny)
    {
        record = mPakRecordMap.find(find.mLastKey);
        if (record == mPakRecordMap.end())
            return false;
        ++record;
    }
    for (; record != mPakRecordMap.end(); ++record)
    {
        const std::string& key = record->first;
        if (key.compare(0, prefix.size(), prefix) != 0)
            continue;
        // For "*.PNG", the prefix is empty and the suffix is ".PNG": "IMG\A.PNG" matches and
        // "A.JPG" does not. The size check keeps key.size() - suffix.size() from wrapping.
        if (!anyEnd && (key.size() < suffix.size() ||
                        key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0))
            continue;
        // An archive holds files only; none is reported as a folder.
        const PakRecord& entry = record->second;
        result.mFileAttributes = 0;
        result.mCreationTime = entry.mFileTime;
        result.mLastAccessTime = entry.mFileTime;
        result.mLastWriteTime = entry.mFileTime;
        result.mFileSizeLow = uint32_t(entry.mSize);
        // Only the part after the last backslash is reported, in the case the archive stored.
        const size_t slash = entry.mFileName.rfind('\\');
        result.mFileName =
            slash == std::string::npos ? entry.mFileName : entry.mFileName.substr(slash + 1);
        find.mLastKey = key;
        find.mReportedAny = true;
        return true;
    }
    return false;
}

bool PakInterface::StartSystemSearch(PakFindData& find, PakFindResult& result)
{
    // The whole file-system list is gathered at once, then handed out one entry per call.
    find.mSystemFiles = platform::FindFiles(find.mPattern);
    find.mSystemNext = 0;
    find.mSystemSearch = !find.mSystemFiles.empty();
    return find.mSystemSearch && NextSystemResult(find, result);
}

bool PakInterface::NextSystemResult(PakFindData& find, PakFindResult& result)
{
    if (find.mSystemNext >= find.mSystemFiles.size())
        return false;
    const platform::FoundFile& file = find.mSystemFiles[find.mSystemNext++];
    result.mFileAttributes =
        file.folder ? platform::FileAttribute::Directory : platform::FileAttribute::Normal;
    result.mCreationTime = file.writeTime;
    result.mLastAccessTime = file.writeTime;
    result.mLastWriteTime = file.writeTime;
    // The 64-bit size is split into two halves: 0x140000000 gives high 1 and low 0x40000000.
    result.mFileSizeHigh = uint32_t(file.size >> 32);
    result.mFileSizeLow = uint32_t(file.size);
    result.mFileName = file.name;
    return true;
}

} // namespace Dudi
