// PNG reader and writer over libpng. Every image arrives as 8-bit blue, green, red,
// alpha bytes, which is the record's pixel layout: palettes, grey and 16-bit samples
// are all turned into that by libpng's transforms; interlaced passes are put in place
// here.
#include "ImageLib.h"
#include "ImageRows.h"

#include "core/PakInterface.h"
#include "platform/files/FileOpen.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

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
    std::vector<std::unique_ptr<ImageRows>> rows;
    std::vector<uint32_t> scratch;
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
    png_read_update_info(read.png, read.info);
    if (png_get_rowbytes(read.png, read.info) != png_size_t(width) * 4 ||
        width > png_uint_32(INT32_MAX) || height > png_uint_32(INT32_MAX) ||
        int64_t(width) * height > kMaxPixels)
        return false;

    // Rows are kept as they are decoded; an interlaced image comes as seven smaller
    // images, its passes, which are put in place once all of them have come.
    const bool interlaced = png_get_interlace_type(read.png, read.info) != PNG_INTERLACE_NONE;
    const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    ImageRows* passRows[PNG_INTERLACE_ADAM7_PASSES] = {};
    std::vector<std::unique_ptr<ImageRows>>& rows = read.rows;
    for (int pass = 0; pass < passes; ++pass)
    {
        const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 count = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (columns == 0 || count == 0)
            continue; // libpng skips an empty pass
        rows.push_back(std::make_unique<ImageRows>(columns, count));
        passRows[pass] = rows.back().get();
        for (png_uint_32 y = 0; y < count; ++y)
        {
            uint32_t* row = passRows[pass]->Next();
            if (!row)
                return false;
            if (!interlaced)
            {
                png_read_row(read.png, reinterpret_cast<png_bytep>(row), nullptr);
                continue;
            }
            // libpng writes a pass's row into a buffer of the whole width.
            read.scratch.resize(width);
            png_read_row(read.png, reinterpret_cast<png_bytep>(read.scratch.data()), nullptr);
            std::copy(read.scratch.begin(), read.scratch.begin() + columns, row);
        }
    }
    png_read_end(read.png, nullptr);

    if (!interlaced)
    {
        read.image = rows.front()->TakeImage(int32_t(width), int32_t(height));
        return read.image != nullptr;
    }
    read.image = std::make_unique<Image>();
    if (!read.image->Create(int32_t(width), int32_t(height)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
    {
        if (!passRows[pass])
            continue;
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        for (png_uint_32 y = 0; y < PNG_PASS_ROWS(height, pass); ++y)
        {
            const uint32_t* in = passRows[pass]->Row(y);
            uint32_t* out = read.image->mBits + size_t(PNG_ROW_FROM_PASS_ROW(y, pass)) * width;
            for (png_uint_32 x = 0; x < columns; ++x)
                out[PNG_COL_FROM_PASS_COL(x, pass)] = in[x];
        }
    }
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
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzzed inputs rarely get a chunk's checksum right: let them reach the decoder.
    png_set_crc_action(read.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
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
