// JPEG reader and writer over libjpeg. The reader takes its bytes from the pak layer
// through a source manager of its own; both unwind libjpeg's errors to their caller.
#include "ImageLib.h"

#include "core/PakInterface.h"
#include "platform/files/FileOpen.h"

#include <csetjmp>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace Dudi::ImageLib
{

namespace
{
// libjpeg's own decoding memory beyond the pixels is held to this; a file that needs
// more is refused rather than let run the process out of memory.
constexpr long kMaxJpegWorkingMemory = 512L * 1024 * 1024;
// Bytes asked of the pak layer per refill; the early-end path writes two bytes into this buffer,
// so the buffer must hold at least two.
constexpr size_t kSourceBufferSize = 4096;

// The libjpeg manager comes first: libjpeg keeps a pointer to it in info->err, and JpegErrorExit
// casts that pointer back to the whole record to reach recovery.
struct JpegError
{
    jpeg_error_mgr manager;
    jmp_buf recovery;
};

// Stands in for libjpeg's exit-on-error. It prints the message, then jumps back to the setjmp in
// DecodeJpeg or EncodeJpeg, which return false. The caller still destroys the libjpeg object.
void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegError*>(info->err)->recovery, 1);
}

// manager comes first so that info->src can be cast back to this record. The record and its buffer
// come from libjpeg's permanent pool and are freed when the decompress object is destroyed.
struct JpegPakSource
{
    jpeg_source_mgr manager;
    PakFile* file;
    JOCTET* buffer;
    bool startOfFile;
};

// libjpeg calls this before the first read, so that a file with no bytes at all is treated as an
// error rather than as an early end.
void JpegInitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegPakSource*>(info->src)->startOfFile = true;
}

// Always returns TRUE, so libjpeg never suspends; the only way out on failure is the long jump in
// ERREXIT.
boolean JpegFillInputBuffer(j_decompress_ptr info)
{
    JpegPakSource* source = reinterpret_cast<JpegPakSource*>(info->src);
    size_t count = PakRead(source->buffer, 1, kSourceBufferSize, source->file);
    if (count == 0)
    {
        if (source->startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // A file that stops early ends as if its end-of-image code had come.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    source->startOfFile = false;
    return TRUE;
}

// Refills until the rest of the skip lies in the buffer. For example, with 10 bytes buffered and a
// skip of 5000, one refill of 4096 leaves 4990 - 4096 = 894 bytes to step over.
void JpegSkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (size_t(count) > source->bytes_in_buffer)
    {
        count -= long(source->bytes_in_buffer);
        JpegFillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

// Nothing to release: the PakFile belongs to the caller.
void JpegTermSource(j_decompress_ptr) {}

void JpegSetPakSource(j_decompress_ptr info, PakFile* file)
{
    // Allocates only once per decompress object; a later call reuses the same record and only
    // points it at the new file.
    if (!info->src)
    {
        JpegPakSource* source = static_cast<JpegPakSource*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegPakSource)));
        source->buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kSourceBufferSize));
        info->src = &source->manager;
    }
    JpegPakSource* source = reinterpret_cast<JpegPakSource*>(info->src);
    source->manager.init_source = JpegInitSource;
    source->manager.fill_input_buffer = JpegFillInputBuffer;
    source->manager.skip_input_data = JpegSkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegTermSource;
    source->file = file;
    // An empty buffer makes libjpeg's first read call JpegFillInputBuffer.
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
}

// What one read keeps across libjpeg's long jump, held in the caller's frame.
struct JpegRead
{
    jpeg_decompress_struct info{};
    JpegError error{};
    PakFile* file = nullptr;
    // Set inside DecodeJpeg; ReadJPEGImage hands it out only when decoding returned true.
    std::unique_ptr<Image> image;
};

bool DecodeJpeg(JpegRead& read)
{
    jpeg_decompress_struct& info = read.info;
    // setjmp returns nonzero when JpegErrorExit jumps back. Everything after this point, creation
    // included, unwinds to here.
    if (setjmp(read.error.recovery))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
    JpegSetPakSource(&info, read.file);
    jpeg_read_header(&info, TRUE);
    // Checked in 64 bits after the header and before jpeg_start_decompress, which allocates the
    // decoder's buffers.
    if (int64_t(info.image_width) * info.image_height > kMaxPixels)
        return false;
    jpeg_start_decompress(&info);
    // Grey and RGB are read; four-channel (CMYK) files are refused.
    const int components = info.output_components;
    // output_components is known only after jpeg_start_decompress.
    if (components != 1 && components != 3)
        return false;

    // One row of samples from the image pool, released with the decompress object.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(components), 1);
    read.image = std::make_unique<Image>();
    if (!read.image->Create(int32_t(info.output_width), int32_t(info.output_height)))
        return false;
    while (info.output_scanline < info.output_height)
    {
        // output_scanline is the index of the row that the next jpeg_read_scanlines call delivers.
        uint32_t* out = read.image->mBits + size_t(info.output_scanline) * info.output_width;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            return false;
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, in += components)
            out[x] = components == 1 ? 0xFF000000 | in[0] * 0x010101u
                                     : 0xFF000000 | in[0] << 16 | in[1] << 8 | in[2];
    }
    jpeg_finish_decompress(&info);
    return true;
}

struct JpegWrite
{
    jpeg_compress_struct info{};
    JpegError error{};
    FILE* stream = nullptr;
    const Image* image = nullptr;
    std::vector<JSAMPLE> row;
};

bool EncodeJpeg(JpegWrite& write)
{
    jpeg_compress_struct& info = write.info;
    if (setjmp(write.error.recovery))
        return false;
    const Image& image = *write.image;
    jpeg_create_compress(&info);
    info.image_width = JDIMENSION(image.mWidth);
    info.image_height = JDIMENSION(image.mHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 80; TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_stdio_dest(&info, write.stream);
    jpeg_start_compress(&info, TRUE);
    for (int32_t y = 0; y < image.mHeight; ++y)
    {
        const uint32_t* in = image.mBits + size_t(y) * image.mWidth;
        for (int32_t x = 0; x < image.mWidth; ++x)
        {
            // Pixels are 0xAARRGGBB; alpha is dropped, and the JSAMPLE cast keeps only the low
            // byte of each shift.
            write.row[size_t(x) * 3] = JSAMPLE(in[x] >> 16);
            write.row[size_t(x) * 3 + 1] = JSAMPLE(in[x] >> 8);
            write.row[size_t(x) * 3 + 2] = JSAMPLE(in[x]);
        }
        JSAMPROW rows[1] = {write.row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}
} // namespace

std::unique_ptr<Image> ReadJPEGImage(PakFile* file)
{
    JpegRead read;
    read.file = file;
    read.info.err = jpeg_std_error(&read.error.manager);
    read.error.manager.error_exit = JpegErrorExit;
    const bool decoded = DecodeJpeg(read);
    // Called on both paths, because a long jump leaves the object created inside DecodeJpeg still
    // allocated.
    jpeg_destroy_decompress(&read.info);
    return decoded ? std::move(read.image) : nullptr;
}

bool WriteJPEGImage(const std::string& path, const Image& image)
{
    // Null pixels are refused only for an image with area; a zero-sized image goes on to the
    // encoder.
    if (!image.mBits && image.mWidth > 0 && image.mHeight > 0)
        return false;
    JpegWrite write;
    write.image = &image;
    // A negative width gives an empty row.
    write.row.resize(size_t(image.mWidth > 0 ? image.mWidth : 0) * 3);
    write.stream = platform::OpenFile(path, "wb");
    if (!write.stream)
        return false;
    write.info.err = jpeg_std_error(&write.error.manager);
    write.error.manager.error_exit = JpegErrorExit;
    const bool written = EncodeJpeg(write);
    jpeg_destroy_compress(&write.info);
    // The stream is closed even after a failed encode, and a failed close also reports failure.
    return std::fclose(write.stream) == 0 && written;
}

} // namespace Dudi::ImageLib
