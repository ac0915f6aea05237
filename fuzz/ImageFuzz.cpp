// Any bytes through one image reader (FUZZ_READER, set by the build), from memory
// through the pak layer. A decoded image is read whole so that every pixel it claims
// is really there.
#include "app/PakInterface.h"
#include "resources/ImageLib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dudi::PakFile* file = Dudi::PakOpenMemory(data, size);
    if (!file)
        return 0;
    const std::unique_ptr<Dudi::ImageLib::Image> image = Dudi::ImageLib::FUZZ_READER(file);
    Dudi::PakClose(file);
    if (image)
    {
        uint32_t sum = 0;
        const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
        for (size_t i = 0; i < count; ++i)
            sum += image->GetBits()[i];
        volatile uint32_t kept = sum;
        (void)kept;
    }
    return 0;
}
