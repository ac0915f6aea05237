// PNG reader and writer over libpng. Every image arrives as 8-bit blue, green, red,
// alpha bytes, which is the record's pixel layout: palettes, grey, 16-bit samples and
// interlacing are all turned into that by libpng's transforms.
#include "ImageLib.h"

#include "core/PakInterface.h"
#include "platform/files/FileOpen.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace Dudi::ImageLib
{

namespace
{
void PngReadCallback(png_structp png, png_bytep data, png_size_t length)
{
    PakFile* file = static_cast<PakFile*>(png_get_io_ptr(png));
    if (PakRead(data, 1, length, file) != length)
        png_error(png, "Read Error");
}

// What one read keeps across libpng's long jump: it lives in the caller's frame, so
// nothing in the frame that jumps is left half made.
struct PngRead
{
    PakFile* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<Image> image;
};

bool DecodePng(PngRead& read)
{
    if (setjmp(png_jmpbuf(read.png)))
        return false;
    png_set_read_fn(read.png, read.file, PngReadCallback);
    png_read_info(read.png, read.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(read.png, read.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr,
                 nullptr);

    png_set_expand(read.png);
    png_set_strip_16(read.png);
    png_set_filler(read.png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(read.png);
    png_set_bgr(read.png);
    const int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    if (png_get_rowbytes(read.png, read.info) != png_size_t(width) * 4)
        return false;

    read.image = std::make_unique<Image>();
    if (width > png_uint_32(INT32_MAX) || height > png_uint_32(INT32_MAX) ||
        !read.image->Create(int32_t(width), int32_t(height)))
        return false;
    // An interlaced image comes in several passes over the same rows; each pass adds
    // its pixels to the rows already in place.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(read.png, reinterpret_cast<png_bytep>(read.image->mBits + y * width),
                         nullptr);
    png_read_end(read.png, nullptr);
    return true;
}

struct PngWrite
{
    FILE* stream = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    const Image* image = nullptr;
};

bool EncodePng(PngWrite& write)
{
    if (setjmp(png_jmpbuf(write.png)))
        return false;
    const Image& image = *write.image;
    png_init_io(write.png, write.stream);
    png_color_8 significant = {};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(write.png, write.info, &significant);
    png_set_bgr(write.png);
    png_set_IHDR(write.png, write.info, png_uint_32(image.mWidth), png_uint_32(image.mHeight), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(write.png, write.info);
    for (int32_t y = 0; y < image.mHeight; ++y)
        png_write_row(write.png,
                      reinterpret_cast<png_const_bytep>(image.mBits + size_t(y) * image.mWidth));
    png_write_end(write.png, write.info);
    return true;
}
} // namespace

std::unique_ptr<Image> ReadPNGImage(PakFile* file)
{
    PngRead read;
    read.file = file;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!read.png)
        return nullptr;
    read.info = png_create_info_struct(read.png);
    const bool decoded = read.info && DecodePng(read);
    png_destroy_read_struct(&read.png, read.info ? &read.info : nullptr, nullptr);
    return decoded ? std::move(read.image) : nullptr;
}

bool WritePNGImage(const std::string& path, const Image& image)
{
    if (!image.mBits && image.mWidth > 0 && image.mHeight > 0)
        return false;
    PngWrite write;
    write.image = &image;
    write.stream = platform::OpenFile(path, "wb");
    if (!write.stream)
        return false;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (write.png)
        write.info = png_create_info_struct(write.png);
    const bool written = write.info && EncodePng(write);
    if (write.png)
        png_destroy_write_struct(&write.png, write.info ? &write.info : nullptr);
    return std::fclose(write.stream) == 0 && written;
}

} // namespace Dudi::ImageLib
