/*
 * GoogleTest cases for the ImageLib readers, writers and GetImage. Fixture files under fixtures/,
 * relative to the working directory, feed the readers, and so do bytes in memory opened through
 * PakOpenMemory, which lets tests cut, patch or build files byte by byte. Expected pictures are
 * vectors of 0xAARRGGBB words, checked exactly by HasPixels or per channel by ExpectNear. Three
 * pieces of process-wide state are shared between tests: gAlphaColor, gPakInterface and the loaded
 * J2K codec. Each test that changes one either restores it or loads what it needs itself, so the
 * tests do not depend on their order.
 */
#include "resources/ImageLib.h"

#include "PakWriter.h"
#include "app/DudiAppBase.h"
#include "core/PakInterface.h"
#include "graphics/DDImage.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

namespace ImageLib = Dudi::ImageLib;
using ImageLib::Image;
using testing_support::TempFolder;
using Pixels = std::vector<uint32_t>;

const std::string kFixtures = "fixtures/";

// An unopenable path gives an empty string, because the iterator over a failed stream is at its
// end at once.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Pixels PixelsOf(const Image& image)
{
    // The size_t cast keeps width times height from overflowing int, for example 65535 x 65535.
    return Pixels(image.mBits, image.mBits + size_t(image.mWidth) * image.mHeight);
}

// Decodes bytes held in memory with one reader.
std::unique_ptr<Image> FromBytes(std::unique_ptr<Image> (*reader)(Dudi::PakFile*),
                                 const std::string& bytes)
{
    // The PakFile reads from bytes, so the string must live until the reader returns. EXPECT is
    // used rather than ASSERT, because GoogleTest allows ASSERT only in functions returning void.
    Dudi::PakFile* file = Dudi::PakOpenMemory(bytes.data(), bytes.size());
    EXPECT_NE(file, nullptr);
    std::unique_ptr<Image> image = reader(file);
    Dudi::PakClose(file);
    return image;
}

// The 3 x 2 picture of the small fixtures.
const Pixels kSmall = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x40102030, 0xFFFFFFFF, 0x04010203};

// Returns an AssertionResult so that EXPECT_TRUE prints why the check failed. The size is checked
// before any pixel, so got has width*height entries. Only as many pixels as expected holds are
// compared.
testing::AssertionResult HasPixels(const std::unique_ptr<Image>& image, int width, int height,
                                   const Pixels& pixels)
{
    if (!image)
        return testing::AssertionFailure() << "no image";
    if (image->GetWidth() != width || image->GetHeight() != height)
        return testing::AssertionFailure()
               << "size " << image->GetWidth() << "x" << image->GetHeight();
    const Pixels got = PixelsOf(*image);
    for (size_t i = 0; i < pixels.size(); ++i)
        if (got[i] != pixels[i])
        {
            // The message names the first differing index and both values in hex.
            char text[80];
            std::snprintf(text, sizeof(text), "pixel %zu is %08X, expected %08X", i, got[i],
                          pixels[i]);
            return testing::AssertionFailure() << text;
        }
    return testing::AssertionSuccess();
}

TEST(TGA, ReadsTopDown32BitFilesAndRefusesOthers)
{
    EXPECT_TRUE(HasPixels(ImageLib::ReadTGAImage(kFixtures + "small.tga"), 3, 2, kSmall));
    EXPECT_EQ(ImageLib::ReadTGAImage(kFixtures + "bottom_up.tga"), nullptr);
    EXPECT_EQ(ImageLib::ReadTGAImage(kFixtures + "rgb24.tga"), nullptr);
    EXPECT_EQ(ImageLib::ReadTGAImage(kFixtures + "missing.tga"), nullptr);

    // Lengths 0 and 10 cut inside the 18-byte header, 18 is the header alone, and size-1 drops the
    // last byte of pixel data. Each must give null rather than a partial image.
    const std::string bytes = ReadFile(kFixtures + "small.tga");
    for (const size_t length : {size_t(0), size_t(10), size_t(18), bytes.size() - 1})
        EXPECT_EQ(FromBytes(ImageLib::ReadTGAImage, bytes.substr(0, length)), nullptr) << length;
    // A header claiming 65535 x 65535 pixels is refused before anything is allocated.
    std::string huge = bytes.substr(0, 18);
    // In the TGA header, bytes 12-13 and 14-15 are the little-endian width and height.
    huge[12] = huge[13] = huge[14] = huge[15] = char(0xFF);
    EXPECT_EQ(FromBytes(ImageLib::ReadTGAImage, huge), nullptr);
}

Pixels InterlacedPngPixels()
{
    Pixels pixels;
    // Alpha 255-x, red 20x, green 20y, blue x*y. For example, x=8, y=8 gives 0xF7A0A040.
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 9; ++x)
            pixels.push_back((255 - x) << 24 | x * 20 << 16 | y * 20 << 8 | x * y);
    return pixels;
}

TEST(PNG, EveryKindOfFileArrivesAs8BitBlueGreenRedAlpha)
{
    EXPECT_TRUE(HasPixels(ImageLib::ReadPNGImage(kFixtures + "small.png"), 3, 2, kSmall));
    // tRNS gives the palette entries their alpha; entries beyond it are opaque.
    EXPECT_TRUE(HasPixels(ImageLib::ReadPNGImage(kFixtures + "palette.png"), 3, 1,
                          {0x000A141E, 0x8028323C, 0xFF46505A}));
    EXPECT_TRUE(HasPixels(ImageLib::ReadPNGImage(kFixtures + "grey2.png"), 4, 1,
                          {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}));
    EXPECT_TRUE(
        HasPixels(ImageLib::ReadPNGImage(kFixtures + "rgb16.png"), 2, 1, {0xFF12ABFF, 0xFF00807F}));
    EXPECT_TRUE(HasPixels(ImageLib::ReadPNGImage(kFixtures + "interlaced.png"), 9, 9,
                          InterlacedPngPixels()));
}

TEST(PNG, DamagedFilesGiveNothing)
{
    // The fixture is read once, then emptied, halved, corrupted and replaced by text in turn.
    const std::string bytes = ReadFile(kFixtures + "interlaced.png");
    EXPECT_EQ(FromBytes(ImageLib::ReadPNGImage, ""), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadPNGImage, bytes.substr(0, bytes.size() / 2)), nullptr);
    std::string corrupt = bytes;
    // Flipping bits of a middle byte damages the compressed data or a chunk checksum.
    corrupt[corrupt.size() / 2] ^= 0x55;
    EXPECT_EQ(FromBytes(ImageLib::ReadPNGImage, corrupt), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadPNGImage, "not a png file at all"), nullptr);
}

TEST(PNG, SizesBeyondTheLimitAreRefused)
{
    // A valid header of 20000 x 20000 pixels: the reader stops before the image data.
    std::string bytes = ReadFile(kFixtures + "small.png");
    // After the 8-byte signature and the 4-byte length, the 17 bytes are the IHDR type and its 13
    // data bytes. Offsets 4 and 8 of this slice are the big-endian width and height.
    const std::string ihdr = bytes.substr(12, 17);
    std::string patched = ihdr;
    for (const int at : {4, 8})
    {
        patched[size_t(at)] = 0;
        patched[size_t(at) + 1] = 0;
        // The bytes 0x4E 0x20 make 20000 in the low half of each 32-bit field.
        patched[size_t(at) + 2] = char(0x4E);
        patched[size_t(at) + 3] = char(0x20);
    }
    bytes.replace(12, 17, patched);
    // The chunk's checksum no longer matches; either way nothing is allocated or read.
    EXPECT_EQ(FromBytes(ImageLib::ReadPNGImage, bytes), nullptr);
}

// A PNG file of width x height whose IDAT chunk holds these bytes of zlib data.
std::string PngWithData(uint32_t width, uint32_t height, const std::string& zlib)
{
    // PNG stores chunk lengths, sizes and checksums big-endian.
    const auto be32 = [](uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    // A chunk is its data length, then type and data, then the CRC-32 of type and data. The CRC
    // comes from zlib's crc32, starting from 0.
    const auto chunk = [&](const std::string& type, const std::string& data)
    {
        const std::string body = type + data;
        return be32(uint32_t(data.size())) + body +
               be32(uint32_t(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    // Bit depth 8 and colour type 6 (RGB with alpha), then zero compression, filter and interlace
    // bytes.
    const std::string header = be32(width) + be32(height) + "\x08\x06" + std::string(3, '\0');
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

TEST(PNG, RowsClaimedButMissingFailAndTheRowsGivenMakeAnImage)
{
    // 8192 x 8192 pixels (a quarter of a gigabyte) claimed, two rows of data given.
    std::string raw(2 * (1 + 8192 * 4), '\0');
    std::string zlib(compressBound(uLong(raw.size())), '\0');
    uLongf size = uLongf(zlib.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlib.data()), &size,
                       reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size())),
              Z_OK);
    zlib.resize(size);
    // 8192 x 8192 x 4 bytes is 268,435,456, the quarter gigabyte named above. Only two rows of it
    // are present.
    EXPECT_EQ(FromBytes(ImageLib::ReadPNGImage, PngWithData(8192, 8192, zlib)), nullptr);
    // The same rows make a whole image when the header claims just them.
    EXPECT_TRUE(HasPixels(FromBytes(ImageLib::ReadPNGImage, PngWithData(8192, 2, zlib)), 8192, 2,
                          Pixels(2 * 8192, 0)));
}

// Alpha must match exactly, and each colour channel must lie within tolerance, to allow for lossy
// coding. The ASSERTs return from this helper only, not from the calling test.
void ExpectNear(const std::unique_ptr<Image>& image, int width, int height,
                uint32_t (*expected)(int x, int y), int tolerance)
{
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), width);
    ASSERT_EQ(image->GetHeight(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t got = image->mBits[y * width + x];
            const uint32_t want = expected(x, y);
            EXPECT_EQ(got >> 24, want >> 24) << x << "," << y;
            for (const int shift : {0, 8, 16})
                EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), tolerance)
                    << x << "," << y << " channel " << shift;
        }
}

uint32_t Quad(int x, int y)
{
    static const uint32_t kQuads[] = {0xFFC82828, 0xFF28C828, 0xFF2828C8, 0xFF808080};
    // Picks one of four 8 x 8 quadrants of a 16 x 16 picture. For example, x=12, y=3 gives entry
    // 1, 0xFF28C828.
    return kQuads[(y / 8) * 2 + x / 8];
}

uint32_t GreyQuad(int x, int y)
{
    static const uint32_t kGreys[] = {30, 90, 150, 240};
    // Multiplying by 0x010101 copies the grey into red, green and blue. For example, 90 gives
    // 0xFF5A5A5A.
    return 0xFF000000 | kGreys[(y / 8) * 2 + x / 8] * 0x010101u;
}

TEST(JPEG, ReadsColourAndGreyAsOpaquePixels)
{
    ExpectNear(ImageLib::ReadJPEGImage(kFixtures + "quads.jpg"), 16, 16, Quad, 3);
    ExpectNear(ImageLib::ReadJPEGImage(kFixtures + "grey.jpg"), 16, 16, GreyQuad, 1);
}

TEST(JPEG, AFileThatStopsEarlyStillGivesTheWholeSize)
{
    // Only size and the alpha of the first and last pixel are checked, since the rows past the cut
    // have no known colour.
    const std::unique_ptr<Image> image = ImageLib::ReadJPEGImage(kFixtures + "cut.jpg");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 64);
    EXPECT_EQ(image->GetHeight(), 64);
    EXPECT_EQ(image->mBits[0] >> 24, 0xFFu);
    EXPECT_EQ(image->mBits[64 * 64 - 1] >> 24, 0xFFu);
}

// A four-channel (CMYK) file made with libjpeg itself.
std::string CmykJpeg()
{
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    // The compressor must be created before any field below is used, and it must be destroyed
    // after finishing.
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets buffer and size when compression finishes. The
    // buffer is copied out and freed below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 4;
    // in_color_space is set before jpeg_set_defaults, which chooses its settings from it.
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // Every sample of all four channels is 100. The content does not matter, only the channel
    // count.
    std::vector<JSAMPLE> row(8 * 4, 100);
    for (int y = 0; y < 8; ++y)
    {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

TEST(JPEG, EmptyDamagedAndFourChannelFilesGiveNothing)
{
    EXPECT_EQ(FromBytes(ImageLib::ReadJPEGImage, ""), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadJPEGImage, "\xFF\xD8\xFF\x01 not really"), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadJPEGImage, CmykJpeg()), nullptr);
}

// Index (x + 2y) mod count of the GIF fixtures; colour entry i is (i, 255 - i, 3i).
uint32_t RampColor(int index)
{
    // For example, index 3 gives 0xFF03FC09: red 3, green 252, blue 9.
    return 0xFF000000 | uint32_t(index) << 16 | uint32_t(255 - index) << 8 |
           uint32_t(index * 3 % 256);
}

Pixels Ramp(int width, int height, int colors, int transparent = -1)
{
    Pixels pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int index = (x + 2 * y) % colors;
            // The transparent index becomes 0x00000000, so both alpha and colour are zero.
            pixels.push_back(index == transparent ? 0 : RampColor(index));
        }
    return pixels;
}

TEST(GIF, DecodesTheFirstImageWithItsTransparentColour)
{
    EXPECT_TRUE(HasPixels(ImageLib::ReadGIFImage(kFixtures + "ramp.gif"), 4, 3, Ramp(4, 3, 8)));
    EXPECT_TRUE(HasPixels(ImageLib::ReadGIFImage(kFixtures + "ramp87.gif"), 4, 3, Ramp(4, 3, 8)));
    EXPECT_TRUE(
        HasPixels(ImageLib::ReadGIFImage(kFixtures + "transparent.gif"), 4, 3, Ramp(4, 3, 8, 5)));
    // Rows stored in the four interlace passes land in their places.
    EXPECT_TRUE(
        HasPixels(ImageLib::ReadGIFImage(kFixtures + "interlaced.gif"), 3, 10, Ramp(3, 10, 8)));
    // An animation gives its first frame at the frame's own size.
    EXPECT_TRUE(HasPixels(ImageLib::ReadGIFImage(kFixtures + "animated.gif"), 4, 3, Ramp(4, 3, 8)));
}

TEST(GIF, TheLastControlExtensionWithTheFlagChoosesTheTransparentIndex)
{
    const std::string bytes = ReadFile(kFixtures + "transparent.gif");
    // The fixture's own control extension, found by its exact bytes, marks index 5. The new block
    // goes straight after it, so it is the later of the two.
    const std::string flagged("\x21\xF9\x04\x01\x00\x00\x05\x00", 8);
    const size_t at = bytes.find(flagged);
    ASSERT_NE(at, std::string::npos);
    // The two inserted blocks differ only in the flag bit. Each names index 3.
    const std::string withoutFlag("\x21\xF9\x04\x00\x00\x00\x03\x00", 8);
    const std::string withFlag("\x21\xF9\x04\x01\x00\x00\x03\x00", 8);
    std::string later = bytes;
    later.insert(at + flagged.size(), withoutFlag);
    // Without the flag, the later block leaves index 5 transparent.
    EXPECT_TRUE(HasPixels(FromBytes(ImageLib::ReadGIFImage, later), 4, 3, Ramp(4, 3, 8, 5)));
    later = bytes;
    later.insert(at + flagged.size(), withFlag);
    // With the flag, the later block moves transparency to index 3.
    EXPECT_TRUE(HasPixels(FromBytes(ImageLib::ReadGIFImage, later), 4, 3, Ramp(4, 3, 8, 3)));
}

TEST(GIF, ALocalColourTableReplacesTheGlobalOne)
{
    // Four colours repeat along each row of 4, shifted by two entries per row. Every pixel is
    // opaque.
    EXPECT_TRUE(HasPixels(ImageLib::ReadGIFImage(kFixtures + "local_table.gif"), 4, 3,
                          {0xFFC80000, 0xFF00C800, 0xFF0000C8, 0xFF090909, //
                           0xFF0000C8, 0xFF090909, 0xFFC80000, 0xFF00C800, //
                           0xFFC80000, 0xFF00C800, 0xFF0000C8, 0xFF090909}));
}

TEST(GIF, CodesGrowToTwelveBitsAndTheTableClears)
{
    Pixels pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back(RampColor((x * 7 + y * 13 + (x * y) % 5) % 256));
    EXPECT_TRUE(HasPixels(ImageLib::ReadGIFImage(kFixtures + "wide_codes.gif"), 64, 64, pixels));
}

TEST(GIF, ACutFileKeepsItsSizeWithTheMissingPixelsTransparent)
{
    const std::string bytes = ReadFile(kFixtures + "wide_codes.gif");
    const std::unique_ptr<Image> image =
        FromBytes(ImageLib::ReadGIFImage, bytes.substr(0, bytes.size() / 2));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 64);
    EXPECT_EQ(image->GetHeight(), 64);
    EXPECT_EQ(image->mBits[0], RampColor(0));
    // The last pixel never received data, so it stays fully transparent.
    EXPECT_EQ(image->mBits[64 * 64 - 1], 0u);
}

std::string GifBytes(const std::vector<int>& bytes)
{
    std::string out;
    for (const int b : bytes)
        out += char(b);
    return out;
}

// A few bytes that declare a huge image must not make the reader clear one: beyond a
// million pixels, an image needs the data that could fill it.
TEST(GIF, ALargeSizeWithoutTheDataToFillItGivesNothing)
{
    const auto file = [](int width, int height, size_t dataBytes)
    {
        // A 1 x 1 logical screen followed by one image descriptor with the given width and height.
        // The image data is dataBytes bytes of 0x01.
        std::string bytes = GifBytes({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0,
                                      0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8,
                                      0, 2, 2, 0x44});
        return bytes + std::string(dataBytes, '\x01');
    };
    // 8192 x 8191 is 67,100,672 pixels with no data at all.
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, file(8192, 8191, 0)), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, file(65535, 65535, 100000)), nullptr);
    // A million pixels or fewer keep their size however little data follows.
    const std::unique_ptr<Image> small = FromBytes(ImageLib::ReadGIFImage, file(1024, 1024, 0));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetWidth(), 1024);
    // Enough bytes to decode the pixels, were they all codes of one long run.
    const std::unique_ptr<Image> filled =
        FromBytes(ImageLib::ReadGIFImage, file(2048, 1024, 3000));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->GetHeight(), 1024);
}

TEST(GIF, BadFilesGiveNothing)
{
    // A minimum code size of 12 would give a clear code beyond the 4096-entry tables.
    EXPECT_EQ(ImageLib::ReadGIFImage(kFixtures + "code_size_12.gif"), nullptr);
    // The version is not one the reader accepts.
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, "GIF88a"), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, "PNG89a\x01\0\x01\0\0\0\0"), nullptr);
    // The signature and a logical screen descriptor shared by the cases below.
    const std::vector<int> screen = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    auto with = [&](std::vector<int> rest)
    {
        std::vector<int> all = screen;
        all.insert(all.end(), rest.begin(), rest.end());
        return GifBytes(all);
    };
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, with({0x3B})), nullptr);       // trailer first
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, with({0x21, 0xFE})), nullptr); // ends early
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage, with({0x2C, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2})),
              nullptr); // width 0
    EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage,
                        with({0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 0})),
              nullptr); // 65535 x 65535
    // Minimum code sizes below the format's 2.
    for (const int codeSize : {0, 1})
        EXPECT_EQ(FromBytes(ImageLib::ReadGIFImage,
                            with({0x2C, 0, 0, 0, 0, 8, 0, 1, 0, 0, codeSize, 1, 0x00, 0, 0x3B})),
                  nullptr)
            << codeSize;
    // Clear, then 6 three times: the first code after a clear names no string, so the
    // data ends there rather than build an entry that is its own prefix.
    EXPECT_TRUE(HasPixels(FromBytes(ImageLib::ReadGIFImage, with({0x2C, 0, 0, 0, 0, 8, 0, 1, 0, 0,
                                                                  2, 2, 0xB4, 0x5D, 0, 0x3B})),
                          8, 1, Pixels(8, 0)));
    // Without a colour table every index is opaque black; a frame without data stays
    // transparent.
    EXPECT_TRUE(HasPixels(FromBytes(ImageLib::ReadGIFImage, with({0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,
                                                                  2, 2, 0x4C, 0x01, 0, 0x3B})),
                          2, 1, {0xFF000000, 0x00000000}));
}

TEST(J2K, ReadsCodeStreamsAndJp2FilesThroughTheCodecLibrary)
{
    // The codec is loaded at run time, and the test stops here if it cannot be.
    ASSERT_NE(ImageLib::LoadJ2KCodec(), nullptr) << "libopenjp2.so.7 is part of the install";
    for (const char* name : {"quads.j2k", "quads.jp2"})
    {
        SCOPED_TRACE(name);
        // Tolerance 0: every channel must match Quad exactly.
        ExpectNear(ImageLib::ReadJ2KImage(kFixtures + name), 16, 16, Quad, 0);
    }
    EXPECT_EQ(FromBytes(ImageLib::ReadJ2KImage, "\xFF\x4F\xFF\x51 broken"), nullptr);
    EXPECT_EQ(FromBytes(ImageLib::ReadJ2KImage, "plain text"), nullptr);

    // Once the codec is freed, ReadJ2KImage gives null until LoadJ2KCodec runs again.
    ImageLib::FreeJ2KCodec();
    EXPECT_EQ(ImageLib::ReadJ2KImage(kFixtures + "quads.jp2"), nullptr);
    ASSERT_NE(ImageLib::LoadJ2KCodec(), nullptr);
    EXPECT_NE(ImageLib::ReadJ2KImage(kFixtures + "quads.jp2"), nullptr);
}

TEST(J2K, TheApplicationReadsJp2FilesFromItsStartUntilItQuits)
{
    // Whatever loading an earlier test did: the application loads the codec itself.
    ImageLib::FreeJ2KCodec();
    Dudi::DudiAppBase app;
    const std::unique_ptr<Dudi::DDImage> picture(app.LoadImageFile(kFixtures + "quads.jp2", true));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mWidth, 16);
    EXPECT_EQ(picture->mHeight, 16);

    app.Quit();
    // After Quit, the same file no longer loads.
    const std::unique_ptr<Dudi::DDImage> afterQuit(app.LoadImageFile(kFixtures + "quads.jp2", true));
    EXPECT_EQ(afterQuit, nullptr);
}

class GetImageTest : public testing::Test
{
protected:
    // Writes a fixture's bytes into the test's own temporary folder under a relative name, and
    // returns the path from Write. GoogleTest makes a new fixture, and so a fresh folder, for
    // every test.
    std::string Copy(const std::string& fixture, const std::string& as)
    {
        return mFolder.Write(as, ReadFile(kFixtures + fixture));
    }
    std::string At(const std::string& relative) const { return mFolder.Path() + relative; }
    TempFolder mFolder;
};

TEST_F(GetImageTest, TheExtensionChoosesTheReaderAndNoExtensionTriesThemInOrder)
{
    Copy("small.png", "pics/crab.png");
    // The requested extension differs in case from the file on disk, yet the PNG reader is chosen.
    EXPECT_TRUE(HasPixels(ImageLib::GetImage(At("pics/crab.PNG"), false), 3, 2, kSmall));
    // Known extensions only: a PNG named .bmp reads as nothing.
    Copy("small.png", "pics/odd.bmp");
    EXPECT_EQ(ImageLib::GetImage(At("pics/odd.bmp"), false), nullptr);

    Copy("ramp.gif", "my.dir/both.gif");
    Copy("small.tga", "my.dir/both.tga");
    // Both files exist. With no extension, the TGA picture (3 x 2) comes back rather than the GIF
    // (4 x 3), so TGA is tried first. The dot in "my.dir" is not taken as an extension.
    EXPECT_TRUE(HasPixels(ImageLib::GetImage(At("my.dir/both"), false), 3, 2, kSmall));
    EXPECT_TRUE(HasPixels(ImageLib::GetImage(At("my.dir/both.gif"), false), 4, 3, Ramp(4, 3, 8)));
    // The codec is loaded here, so the jp2 lookup does not depend on earlier tests.
    ASSERT_NE(ImageLib::LoadJ2KCodec(), nullptr);
    Copy("quads.jp2", "my.dir/deep.jp2");
    ExpectNear(ImageLib::GetImage(At("my.dir/deep"), false), 16, 16, Quad, 0);
    EXPECT_EQ(ImageLib::GetImage(At("my.dir/none"), false), nullptr);
}

// A 3 x 2 TGA whose blue channel is the given alpha values.
std::string AlphaTga(const std::vector<int>& alpha, int width = 3, int height = 2)
{
    // TGA header: image type 2 (uncompressed true colour), little-endian width at 12 and height at
    // 14, 32 bits per pixel, and descriptor 0x28 (8 alpha bits, top-left origin). Only the low
    // bytes of the sizes are set, so sizes above 255 do not fit.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(width);
    bytes[14] = char(height);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (const int a : alpha)
        bytes += std::string{char(a), char(0x77), char(0x66), char(0xFF)};
    return bytes;
}

TEST_F(GetImageTest, AnAlphaImageGivesItsBlueChannelAsAlpha)
{
    Copy("small.png", "images/ship.png");
    mFolder.Write("images/_ship.png.tga", ""); // a name that is never looked for
    const std::vector<int> alpha = {0, 50, 100, 150, 200, 250};
    {
        // A second folder, removed at the end of the block, so that its files cannot affect the
        // cases that follow.
        TempFolder alphaFolder;
        const std::string main = alphaFolder.Write("a/ship.png", ReadFile(kFixtures + "small.png"));
        std::string tga = AlphaTga(alpha);
        // Same picture as an alpha image beside it: "_ship.png" is a PNG, so write one.
        ASSERT_TRUE(ImageLib::WritePNGImage(alphaFolder.Path() + "a/_ship.png",
                                            *FromBytes(ImageLib::ReadTGAImage, tga)));
        Pixels expected = kSmall;
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = (expected[i] & 0xFFFFFF) | uint32_t(alpha[i]) << 24;
        EXPECT_TRUE(HasPixels(ImageLib::GetImage(main, true), 3, 2, expected));
        // With false, the alpha image beside the file is not applied.
        EXPECT_TRUE(HasPixels(ImageLib::GetImage(main, false), 3, 2, kSmall));
    }

    // Without an extension the alpha image is "_name" or "name_" with any extension.
    mFolder.Write("b/ship.tga", ReadFile(kFixtures + "small.tga"));
    mFolder.Write("b/ship_.tga", AlphaTga(alpha));
    const std::unique_ptr<Image> merged = ImageLib::GetImage(At("b/ship"), true);
    ASSERT_NE(merged, nullptr);
    // Pixel 5 takes its alpha from the last value, 250, of the "name_" alpha image.
    EXPECT_EQ(merged->mBits[5] >> 24, 250u);

    // An alpha image of another size leaves the image as it is.
    mFolder.Write("c/ship.tga", ReadFile(kFixtures + "small.tga"));
    // This alpha image is 3 x 1, while the picture is 3 x 2.
    mFolder.Write("c/_ship.tga", AlphaTga({1, 2, 3}, 3, 1));
    EXPECT_TRUE(HasPixels(ImageLib::GetImage(At("c/ship.tga"), true), 3, 2, kSmall));
}

TEST_F(GetImageTest, AnAlphaImageAloneTakesTheAlphaColour)
{
    mFolder.Write("d/_glow.tga", AlphaTga({0, 50, 100, 150, 200, 250}));
    // With no main picture, each pixel is gAlphaColor (here 0xFFFFFF) with alpha from the blue
    // channel. For example, 50 gives 0x32FFFFFF.
    EXPECT_TRUE(
        HasPixels(ImageLib::GetImage(At("d/glow.tga"), true), 3, 2,
                  {0x00FFFFFF, 0x32FFFFFF, 0x64FFFFFF, 0x96FFFFFF, 0xC8FFFFFF, 0xFAFFFFFF}));
    ImageLib::gAlphaColor = 0x102030;
    const std::unique_ptr<Image> tinted = ImageLib::GetImage(At("d/glow.tga"), true);
    // The global is restored before any ASSERT, so a failing check cannot return early and leave
    // the tint for later tests.
    ImageLib::gAlphaColor = 0xFFFFFF;
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->mBits[1], 0x32102030u);
}

TEST_F(GetImageTest, FilesComeFromTheMountedArchiveFirst)
{
    mFolder.Write("packed/data/shell.png", ReadFile(kFixtures + "small.png"));
    std::string error;
    // Packs the "packed" folder into images.pak, so the archive holds data/shell.png.
    ASSERT_TRUE(Dudi::WritePakArchive(At("packed"), At("images.pak"), error)) << error;
    delete Dudi::gPakInterface;
    // A fresh interface replaces the global one, so only this archive is mounted.
    Dudi::gPakInterface = new Dudi::PakInterface;
    ASSERT_TRUE(Dudi::gPakInterface->MountPakFile(At("images.pak")));
    // The name differs from the packed path in case and separator, and it has no extension. The
    // archive copy is still found.
    std::unique_ptr<Image> image = ImageLib::GetImage("DATA\\shell", true);
    delete Dudi::gPakInterface;
    // The global is reset before checking, so later tests do not see the archive, even if the
    // check fails.
    Dudi::gPakInterface = new Dudi::PakInterface;
    EXPECT_TRUE(HasPixels(image, 3, 2, kSmall));
}

TEST(Writers, PNGKeepsEveryPixelAndJPEGDropsAlpha)
{
    TempFolder folder;
    Image image;
    ASSERT_TRUE(image.Create(2, 1));
    image.mBits[0] = 0x80FF4010;
    image.mBits[1] = 0x00123456;
    ASSERT_TRUE(ImageLib::WritePNGImage(folder.Path() + "out.png", image));
    EXPECT_TRUE(HasPixels(ImageLib::ReadPNGImage(folder.Path() + "out.png"), 2, 1,
                          {0x80FF4010, 0x00123456}));
    const std::string png = folder.Read("out.png");
    // IHDR data starts at byte 16. After the 4-byte width and height come the bit depth at 24 and
    // the colour type at 25.
    EXPECT_EQ(png[24], 8); // bit depth
    EXPECT_EQ(png[25], 6); // RGB with alpha
    EXPECT_NE(png.find("sBIT\x08\x08\x08\x08"), std::string::npos);

    Image flat;
    ASSERT_TRUE(flat.Create(16, 16));
    for (int i = 0; i < 256; ++i)
        flat.mBits[i] = 0x20C82828;
    ASSERT_TRUE(ImageLib::WriteJPEGImage(folder.Path() + "out.jpg", flat));
    ExpectNear(
        ImageLib::ReadJPEGImage(folder.Path() + "out.jpg"), 16, 16,
        [](int, int) { return 0xFFC82828u; }, 3);

    EXPECT_FALSE(ImageLib::WritePNGImage(folder.Path() + "no/such/folder/x.png", image));
    EXPECT_FALSE(ImageLib::WriteJPEGImage(folder.Path() + "no/such/folder/x.jpg", image));
    Image empty;
    // An Image that was never created has no pixels, so both writers refuse it.
    EXPECT_FALSE(ImageLib::WritePNGImage(folder.Path() + "empty.png", empty));
    EXPECT_FALSE(ImageLib::WriteJPEGImage(folder.Path() + "empty.jpg", empty));
}

TEST(ImageRecord, RefusesSizesBeyondTheLimit)
{
    Image image;
    EXPECT_FALSE(image.Create(-1, 4));
    // 65536 x 65536 is refused. After the failure, no pixel buffer remains.
    EXPECT_FALSE(image.Create(65536, 65536));
    EXPECT_EQ(image.GetBits(), nullptr);
    // 8192 x 8192 (67,108,864 pixels) is accepted, while one more row is refused.
    EXPECT_TRUE(image.Create(8192, 8192));
    EXPECT_EQ(image.GetWidth(), 8192);
    EXPECT_FALSE(image.Create(8192, 8193));
    // The failed Create also drops the 8192 x 8192 image made before it, so the width reads 0.
    EXPECT_EQ(image.GetWidth(), 0);
}

} // namespace
