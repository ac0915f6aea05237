// Any bytes as a resource manifest. Manifests are read by name, so each input is
// written to a file of its own first and read the way the game reads one.
#include "InputFile.h"
#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::InputFile manifest("dudi-fuzz-manifest-", ".xml", data, size);
    Dudi::ResourceManager manager(nullptr);
    manager.ParseResourcesFile(manifest.Path());
    return 0;
}
