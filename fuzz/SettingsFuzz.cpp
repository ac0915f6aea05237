// Any bytes as "settings.cfg": the values the game reads are read, one value is changed
// and the store written, and a second store reading the new file must find every value
// the first one found: the writer stores whatever the reader made of a file in a form
// that reads back the same. The settings live in a folder of the process's own.
#include "platform/files/SettingsStore.h"
#include "platform/system/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

const char* const kKey = "Fuzz\\Settings";
const std::pair<const char*, const char*> kValues[] = {
    {"", "Muted"},        {"", "PreferredX"},    {"", "ScreenMode"},
    {"", "MusicVolume"},  {"", "Fuzz"},          {"Test", "Value"},
    {"A\\B", "Value"},    {"Test3D", "Muted"},
};

struct Reading
{
    bool found = false;
    platform::SettingsValue value;
};

std::vector<Reading> ReadAll(const platform::SettingsStore& store)
{
    std::vector<Reading> readings;
    for (const auto& [subKey, name] : kValues)
    {
        Reading reading;
        reading.found = store.Read(subKey, name, reading.value);
        readings.push_back(reading);
    }
    return readings;
}

bool Same(const std::vector<Reading>& a, const std::vector<Reading>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].found != b[i].found ||
            (a[i].found && (a[i].value.type != b[i].value.type || a[i].value.bytes != b[i].value.bytes)))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool folder = []
    {
        platform::SetDebugSink([](const std::string&) {});
        std::string root = (std::filesystem::temp_directory_path() / "fuzz-settings-XXXXXX").string();
        return mkdtemp(root.data()) != nullptr && setenv("XDG_CONFIG_HOME", root.c_str(), 1) == 0;
    }();
    if (!folder)
        std::abort();
    std::vector<Reading> first;
    {
        platform::SettingsStore store(kKey);
        std::filesystem::create_directories(std::filesystem::path(store.FilePath()).parent_path());
        std::ofstream(store.FilePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        first = ReadAll(store);
        platform::SettingsValue changed{4, std::string("\x01\x00\x00\x00", 4)};
        if (!store.Write("Changed", "Value", changed) || !store.Flush())
            std::abort();
    }
    platform::SettingsStore again(kKey);
    if (!Same(first, ReadAll(again)))
        std::abort();
    return 0;
}
