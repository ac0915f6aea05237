// Any bytes through one image reader (FUZZ_READER, set by the build), from memory
// through the pak layer (with the JPEG 2000 codec loaded, which that reader needs). The ends of every row of a decoded image are read, so that a
// record claiming more pixels than it holds shows at once.
#include "core/PakInterface.h"
#include "resources/ImageLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool codec = Dudi::ImageLib::LoadJ2KCodec() != nullptr;
    if (!codec)
        std::abort(); // the library is a package the fuzzing needs
    Dudi::PakFile* file = Dudi::PakOpenMemory(data, size);
    if (!file)
        return 0;
    const std::unique_ptr<Dudi::ImageLib::Image> image = Dudi::ImageLib::FUZZ_READER(file);
    Dudi::PakClose(file);
    if (image && image->GetWidth() > 0)
    {
        uint32_t sum = 0;
        const size_t width = size_t(image->GetWidth());
        for (size_t y = 0; y < size_t(image->GetHeight()); ++y)
            sum += image->GetBits()[y * width] + image->GetBits()[y * width + width - 1];
        volatile uint32_t kept = sum;
        (void)kept;
    }
    return 0;
}
