// The image record, the choice of reader by extension and the merging of alpha images.
#include "ImageLib.h"

#include "core/PakInterface.h"
#include "core/StringHelpers.h"

#include <new>

namespace Dudi::ImageLib
{

// White by default, until the resource manager sets it.
std::atomic<uint32_t> gAlphaColor{0xFFFFFF};

bool Image::Create(int32_t width, int32_t height)
{
    // The old pixels go first, so after a failed Create the record is empty; Create(0, 0) succeeds
    // with no pixels.
    delete[] mBits;
    mBits = nullptr;
    mWidth = 0;
    mHeight = 0;
    // Multiplied in 64 bits so the check cannot overflow: outside fuzzing, 8192 x 8192 passes and
    // 8193 x 8192 is refused.
    if (width < 0 || height < 0 || int64_t(width) * height > kMaxPixels)
        return false;
    // The () zero-fills the pixels, and nothrow turns an out-of-memory failure into null.
    mBits = new (std::nothrow) uint32_t[size_t(width) * size_t(height)]();
    if (!mBits)
        return false;
    mWidth = width;
    mHeight = height;
    return true;
}

Image::~Image()
{
    delete[] mBits;
}

namespace
{
using Reader = std::unique_ptr<Image> (*)(PakFile*);

std::unique_ptr<Image> ReadOpened(const std::string& path, Reader reader)
{
    // The file is closed whatever the reader returns.
    PakFile* file = PakOpen(path, "rb");
    if (!file)
        return nullptr;
    std::unique_ptr<Image> image = reader(file);
    PakClose(file);
    return image;
}

// Byte 0 of each alpha pixel (its blue channel) becomes the image's alpha.
void MergeAlpha(Image& image, const Image& alpha)
{
    const size_t count = size_t(image.mWidth) * size_t(image.mHeight);
    for (size_t i = 0; i < count; ++i)
        image.mBits[i] = (image.mBits[i] & 0x00FFFFFF) | (alpha.mBits[i] & 0xFF) << 24;
}
} // namespace

std::unique_ptr<Image> ReadTGAImage(const std::string& path)
{
    // Passing this name as a Reader picks the PakFile* overload.
    return ReadOpened(path, ReadTGAImage);
}

std::unique_ptr<Image> ReadJPEGImage(const std::string& path)
{
    return ReadOpened(path, ReadJPEGImage);
}

std::unique_ptr<Image> ReadPNGImage(const std::string& path)
{
    return ReadOpened(path, ReadPNGImage);
}

std::unique_ptr<Image> ReadGIFImage(const std::string& path)
{
    return ReadOpened(path, ReadGIFImage);
}

std::unique_ptr<Image> ReadJ2KImage(const std::string& path)
{
    return ReadOpened(path, ReadJ2KImage);
}

std::unique_ptr<Image> GetImage(const std::string& path, bool lookForAlpha)
{
    const size_t separator = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    std::string extension;
    std::string base = path;
    // A dot counts only after the last separator, so "dir.v/name" has no extension.
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
    {
        extension = StringToUpper(path.substr(dot));
        base = path.substr(0, dot);
    }

    static const struct
    {
        const char* extension;
        std::unique_ptr<Image> (*read)(const std::string&);
    } kReaders[] = {{".tga", ReadTGAImage}, {".jpg", ReadJPEGImage}, {".png", ReadPNGImage},
                    {".gif", ReadGIFImage}, {".j2k", ReadJ2KImage},  {".jp2", ReadJ2KImage}};
    std::unique_ptr<Image> image;
    for (const auto& reader : kReaders)
    {
        // Both sides are upper-cased, so ".PNG" matches ".png"; ".j2k" and ".jp2" both lead to the
        // same reader.
        if (!extension.empty() && extension != StringToUpper(reader.extension))
            continue;
        image = reader.read(base + reader.extension);
        if (image)
            break;
    }
    if (!lookForAlpha)
        return image;

    // "images/ball.png" gives "images/_ball.png"; "ball.png" gives "_ball.png".
    const std::string alphaPath =
        separator == std::string::npos
            ? "_" + path
            : path.substr(0, separator + 1) + "_" + path.substr(separator + 1);
    // Passing false ends the recursion after one level.
    std::unique_ptr<Image> alpha = GetImage(alphaPath, false);
    if (!alpha)
        alpha = GetImage(path + "_", false);
    if (!alpha)
        return image;

    if (image)
    {
        // An alpha image of a different size is ignored and the image returns as read.
        if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight)
            MergeAlpha(*image, *alpha);
        return image;
    }
    // Read once. With white, an alpha pixel of blue 0x80 becomes 0x80FFFFFF.
    const uint32_t color = gAlphaColor;
    const size_t count = size_t(alpha->mWidth) * size_t(alpha->mHeight);
    for (size_t i = 0; i < count; ++i)
        alpha->mBits[i] = (alpha->mBits[i] & 0xFF) << 24 | color;
    return alpha;
}

} // namespace Dudi::ImageLib
