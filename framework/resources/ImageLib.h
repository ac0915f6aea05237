// Image files to plain 32-bit pixels and back. Readers for TGA, JPEG, PNG, GIF and
// JPEG 2000 (the last through an optional codec library) read through the pak file
// layer, so a file comes from the mounted archive when the archive holds it; the PNG
// and JPEG writers create plain files. Nothing here knows display surfaces.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
class DynamicLibrary;
}

namespace Dudi
{

struct PakFile;

namespace ImageLib
{

// Readers refuse images of more pixels than this (a quarter of a gigabyte of pixels).
// Under the fuzzer a few hundred bytes of JPEG 2000 can legally ask for tens of millions
// of pixels, whose instrumented decoding outlasts the fuzzer's timeout and shows nothing
// a smaller image would not: fuzzed images stop at four million pixels.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr int64_t kMaxPixels = int64_t(1) << 22;
#else
constexpr int64_t kMaxPixels = int64_t(1) << 26;
#endif

// Width x height pixels 0xAARRGGBB, rows from the top. The record owns its bits;
// a caller that lends another image's bits to a writer sets them back to null before
// the record goes.
class Image
{
public:
    Image() = default;
    // Pixels of that size, all 0; false (and no pixels) for a size that is negative or
    // above kMaxPixels, or when memory runs out.
    bool Create(int32_t width, int32_t height);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    uint32_t* GetBits() const { return mBits; }

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t* mBits = nullptr;
};

// The colour (0xRRGGBB) of an image made from an alpha image alone. The resource
// manager sets it around the load of an image resource that names one.
extern std::atomic<uint32_t> gAlphaColor;

// Loads path with the reader its extension names, or, without an extension, the first
// of path + ".tga", ".jpg", ".png", ".gif", ".j2k", ".jp2" that reads. With
// lookForAlpha, a separate alpha image ("dir/_name.ext", else "path_") gives the alpha
// channel its blue channel. Null when nothing reads.
std::unique_ptr<Image> GetImage(const std::string& path, bool lookForAlpha);

// One file of one format; null when it cannot be opened or read.
std::unique_ptr<Image> ReadTGAImage(const std::string& path);
std::unique_ptr<Image> ReadJPEGImage(const std::string& path);
std::unique_ptr<Image> ReadPNGImage(const std::string& path);
std::unique_ptr<Image> ReadGIFImage(const std::string& path);
std::unique_ptr<Image> ReadJ2KImage(const std::string& path);

// The same readers over a file that the caller opened through the pak layer (an
// archive entry, a plain file or bytes in memory) and closes; the path forms above open
// the file and read it through these.
std::unique_ptr<Image> ReadTGAImage(PakFile* file);
std::unique_ptr<Image> ReadJPEGImage(PakFile* file);
std::unique_ptr<Image> ReadPNGImage(PakFile* file);
std::unique_ptr<Image> ReadGIFImage(PakFile* file);
std::unique_ptr<Image> ReadJ2KImage(PakFile* file);

// An 8-bit RGBA PNG file; false when the file cannot be made or written.
bool WritePNGImage(const std::string& path, const Image& image);
// A JPEG file of quality 80 (alpha dropped); false when it cannot be made or written.
bool WriteJPEGImage(const std::string& path, const Image& image);

// The JPEG 2000 codec library: loaded once by the application (null when the system
// has none, and JPEG 2000 files then read as nothing) and freed when it quits.
platform::DynamicLibrary* LoadJ2KCodec();
void FreeJ2KCodec();

} // namespace ImageLib
} // namespace Dudi
