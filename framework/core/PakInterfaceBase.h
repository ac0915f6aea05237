// The stream-style file operations that the framework's readers use through the pak
// layer. They follow the standard stream calls (fopen, fread, fgetc, ...) so that a
// file served from an archive and a plain file look alike to the caller.
#pragma once

#include "PakFindResult.h"

#include <cstddef>
#include <string>

namespace Dudi
{

struct PakFile;
struct PakFindData;

class PakInterfaceBase
{
public:
    // Wide names are not supported: always no file.
    virtual PakFile* FOpenW(const std::wstring& name, const std::wstring& mode) = 0;
    // A new file to be closed with FClose, or null when it cannot be opened.
    virtual PakFile* FOpen(const std::string& name, const char* mode) = 0;
    virtual int FClose(PakFile* file) = 0;
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    virtual int FSeek(PakFile* file, long offset, int origin) = 0;
    virtual long FTell(PakFile* file) = 0;
    // The number of whole elements read.
    virtual size_t FRead(void* buffer, size_t elementSize, size_t count, PakFile* file) = 0;
    // The next byte as 0..255, or -1 at the end.
    virtual int FGetC(PakFile* file) = 0;
    virtual int UnGetC(int character, PakFile* file) = 0;
    // Wide lines are not supported: the buffer comes back untouched and nothing is read.
    virtual wchar_t* FGetSW(wchar_t* buffer, int count, PakFile* file) = 0;
    // One line into buffer (at most size - 1 characters and a zero); null at the end.
    virtual char* FGetS(char* buffer, int size, PakFile* file) = 0;
    virtual int FEof(PakFile* file) = 0;
    // A search handle to pass to FindNextFile and FindClose, with its first result, or
    // null when nothing matches.
    virtual PakFindData* FindFirstFile(const std::string& pattern, PakFindResult& result) = 0;
    virtual bool FindNextFile(PakFindData* find, PakFindResult& result) = 0;
    // Ends the search and frees the handle.
    virtual bool FindClose(PakFindData* find) = 0;

protected:
    // Layers are deleted through their own type.
    ~PakInterfaceBase() = default;
};

} // namespace Dudi
