// The accessors through which the framework's readers reach files: the published pak
// layer when there is one, else plain standard streams.
#include "PakInterface.h"

#include "platform/files/FileOpen.h"

namespace Dudi
{

PakFile* PakOpen(const std::string& name, const char* mode)
{
    // Each accessor hands the call to the published pak layer when there is one, and otherwise
    // works on the plain stream in mFile.
    if (PakInterface* pak = LookupPakInterface())
        return pak->FOpen(name, mode);
    FILE* stream = platform::OpenFile(name, mode);
    // A plain-stream PakFile has no record and position 0. The pak layer's own methods fall back
    // to mFile for such files, so either path can close it.
    return stream ? new PakFile{nullptr, 0, stream} : nullptr;
}

PakFile* PakOpenMemory(const void* data, size_t size)
{
    // Memory files bypass the pak layer even when one is published; they are plain streams and are
    // closed like any other.
    FILE* stream = platform::OpenMemoryFile(data, size);
    return stream ? new PakFile{nullptr, 0, stream} : nullptr;
}

int PakClose(PakFile* file)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->FClose(file);
    const int result = std::fclose(file->mFile);
    // The open calls allocate the PakFile on the heap, so it is deleted here once its stream is
    // closed; fclose's result is passed on.
    delete file;
    return result;
}

int PakSeek(PakFile* file, long offset, int origin)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->FSeek(file, offset, origin);
    return std::fseek(file->mFile, offset, origin);
}

long PakTell(PakFile* file)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->FTell(file);
    return std::ftell(file->mFile);
}

size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFile* file)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->FRead(buffer, elementSize, count, file);
    return std::fread(buffer, elementSize, count, file->mFile);
}

int PakGetC(PakFile* file)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->FGetC(file);
    return std::fgetc(file->mFile);
}

int PakUnGetC(int character, PakFile* file)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->UnGetC(character, file);
    return std::ungetc(character, file->mFile);
}

int PakEof(PakFile* file)
{
    if (PakInterface* pak = LookupPakInterface())
        return pak->FEof(file);
    return std::feof(file->mFile);
}

} // namespace Dudi
