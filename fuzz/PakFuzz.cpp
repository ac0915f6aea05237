// Any bytes as a pak archive, given unscrambled so that the fuzzer works on the table
// itself: the archive is mounted and every entry the search finds, and the entries the
// seeds name, are opened and read through every reading call.
#include "InputFile.h"

#include "core/PakFormat.h"
#include "core/PakInterface.h"
#include "platform/system/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void ReadThrough(Dudi::PakInterface& pak, const std::string& name)
{
    Dudi::PakFile* file = pak.FOpen(name, "rb");
    if (!file)
        return;
    // A name the archive does not hold (a folder the search reports) opens from the disk.
    if (!file->mRecord)
    {
        pak.FClose(file);
        return;
    }
    char buffer[64];
    size_t total = 0;
    for (size_t got; (got = pak.FRead(buffer, 1, sizeof(buffer), file)) > 0;)
        total += got;
    if (pak.FSeek(file, 0, SEEK_END) != 0 || size_t(pak.FTell(file)) != total)
        std::abort(); // the size read is the size the entry claims
    pak.FSeek(file, -1, SEEK_END);
    const int last = pak.FGetC(file);
    pak.UnGetC(last, file);
    pak.FSeek(file, 0, SEEK_SET);
    wchar_t line[16];
    pak.FGetSW(line, 16, file);
    pak.FClose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::SetDebugSink([](const std::string&) {});
    std::vector<unsigned char> scrambled(data, data + size);
    Dudi::PakFormat::Scramble(scrambled.data(), scrambled.size());
    const fuzzing::InputFile archive("fuzz-pak-", ".pak", scrambled.data(), scrambled.size());
    Dudi::PakInterface pak;
    if (!pak.MountPakFile(archive.Path()))
        return 0;
    std::vector<std::string> names{"a.txt", "data\\b.xml", "data/b.xml"};
    Dudi::PakFindResult result;
    if (Dudi::PakFindData* find = pak.FindFirstFile("*", result))
    {
        // The search goes on into the working folder; only the archive's entries count.
        while (!find->mSystemSearch)
        {
            names.push_back(result.mFileName);
            if (!pak.FindNextFile(find, result))
                break;
        }
        pak.FindClose(find);
    }
    for (const std::string& name : names)
        ReadThrough(pak, name);
    return 0;
}
