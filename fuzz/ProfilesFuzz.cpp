// Any bytes as "data.dat": read into profiles, written, and read and written again. The
// second text must be the first: whatever the reader makes of a file, the writer stores
// in a form that reads back the same.
#include "game/profiles/CUserManager.h"
#include "game/text/WideTextFile.h"
#include "platform/system/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

std::string ReadAndWrite(const std::string& bytes)
{
    Dudi::WideTextFile file;
    file.SetBytes(bytes, Dudi::WideTextFile::Form::Utf16);
    Dudi::CUserManager manager(nullptr);
    manager.Read(file, "data.dat");
    // Every operation that looks a profile up, on what was read.
    manager.GetActiveUser();
    manager.IsLevelCompleted("data/configs/level_1.xml");
    manager.GetFlagW(L"tutorial");
    return manager.Write();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::SetDebugSink([](const std::string&) {});
    const std::string first = ReadAndWrite(std::string(reinterpret_cast<const char*>(data), size));
    if (ReadAndWrite(first) != first)
        std::abort();
    return 0;
}
