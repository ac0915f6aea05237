// Any bytes as a font descriptor. Descriptors are read by name, so each input is written
// to a file of its own first and loaded the way an image font loads one; every image it
// names is the same small image, so that the glyph commands run to the end.
#include "InputFile.h"
#include "graphics/MemoryImage.h"
#include "resources/FontData.h"
#include "resources/FontHost.h"

namespace
{
class AnyImageHost : public Dudi::FontHost
{
public:
    Dudi::MemoryImage* LoadImageFile(const std::string& /*fileName*/, bool /*commitBits*/) override
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(64, 32);
        return image;
    }
    void ShowFatalError(const std::string& /*text*/) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::InputFile descriptor("dudi-fuzz-font-", ".txt", data, size);
    AnyImageHost host;
    Dudi::FontData* fontData = new Dudi::FontData;
    fontData->Ref();
    fontData->Load(&host, descriptor.Path());
    fontData->DeRef();
    return 0;
}
