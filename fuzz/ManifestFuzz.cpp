// Any bytes as a resource manifest. Manifests are read by name, so each input is
// written to a file of its own first and read the way the game reads one.
#include "resources/ResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{
const std::filesystem::path& ManifestPath()
{
    static const std::filesystem::path path = []
    {
        std::random_device random;
        return std::filesystem::temp_directory_path() /
               ("dudi-fuzz-manifest-" + std::to_string(random()) + ".xml");
    }();
    return path;
}

struct RemoveAtExit
{
    ~RemoveAtExit()
    {
        std::error_code ignored;
        std::filesystem::remove(ManifestPath(), ignored);
    }
} gRemoveAtExit;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(ManifestPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Dudi::ResourceManager manager(nullptr);
    manager.ParseResourcesFile(ManifestPath().string());
    return 0;
}
