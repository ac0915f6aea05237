/*
 * Builds the "Sea" resource group on disk for the loading tests. The constructor writes every file
 * the manifest names: PNG pictures whose pixels come from GridAlpha, PhotoAlpha and the cel
 * formula, so tests can recompute each expected pixel; a WAV built in memory; an Ogg copied from
 * the sound fixtures; and an image font made by the font generator. The manifest itself is written
 * last. Write and WritePng both go through the temporary folder, which the working-folder member
 * has already entered.
 */
#include "ResourceGroup.h"

#include "FontGenerator.h"
#include "resources/ImageLib.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace resource_testing
{

// The ids as the manifest's idprefix defaults make them. IMAGE_MADE is left out because its
// "!program" path is neither loaded nor counted.
const std::vector<std::string> kImageIds = {"IMAGE_CELS", "IMAGE_PHOTO"};
const std::vector<std::string> kSoundIds = {"SOUND_CLICK", "SOUND_TONE"};
const std::vector<std::string> kFontIds = {"FONT_SMALL", "FONT_SMALL_COPY"};

namespace
{
const char kManifest[] = R"(<?xml version="1.0"?>
<ResourceManifest>
  <Resources id="Sea">
    <SetDefaults path="sea" idprefix="IMAGE_"/>
    <Image id="CELS" path="cels.png" rows="2" cols="4" alphagrid="cels_grid.png" anim="loop"
           framedelay="3"/>
    <Image id="PHOTO" path="photo.png" alphaimage="photo_mask.png" nopal=""/>
    <Image id="MADE" path="!program"/>
    <SetDefaults idprefix="SOUND_"/>
    <Sound id="CLICK" path="click" volume="0.5" pan="-200"/>
    <Sound id="TONE" path="tone"/>
    <SetDefaults idprefix="FONT_"/>
    <Font id="SMALL" path="small.txt"/>
    <Font id="SMALL_COPY" path="!ref:FONT_SMALL" tags="shadow, outline"/>
  </Resources>
</ResourceManifest>
)";

// Little-endian, as WAV fields are: 8000 (0x1F40) gives the bytes 40 1F.
std::string Le16(uint32_t value)
{
    return {char(value & 0xFF), char(value >> 8 & 0xFF)};
}

std::string Le32(uint32_t value)
{
    // Low half first, so Le32(16000) is the bytes 80 3E 00 00.
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// 100 frames of a 16-bit mono square wave at 8000 Hz.
std::string SquareWav()
{
    std::string pcm;
    // The sign flips every ten frames, starting at -8000. Converting the negative value to
    // uint16_t keeps its two's-complement bits. 100 frames of 2 bytes make 200 data bytes.
    for (int i = 0; i < 100; ++i)
        pcm += Le16(uint16_t(i / 10 % 2 ? 8000 : -8000));
    // PCM format 1, one channel, 8000 Hz, 16000 bytes a second (8000 frames of 2 bytes), 2-byte
    // frames and 16 bits: 16 bytes in all.
    const std::string fmt = Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
    const std::string chunks =
        "fmt " + Le32(uint32_t(fmt.size())) + fmt + "data" + Le32(uint32_t(pcm.size())) + pcm;
    // The RIFF size counts "WAVE" plus both chunks but not the 8-byte RIFF header itself: 4 + (8 +
    // 16) + (8 + 200) = 236.
    return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// A file that cannot be opened gives an empty string, with no error raised here.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace

uint32_t GridAlpha(int x, int y)
{
    // For x and y in 0..1 this gives 0x40, 0x70, 0xA0 and 0xD0, each within one byte, so it fits
    // the blue channel.
    return uint32_t(0x40 + 0x30 * x + 0x60 * y);
}

uint32_t PhotoAlpha(int x, int y)
{
    // Over the 3 x 2 photo this gives 0x20 to 0x60 in the first row and 0x70 to 0xB0 in the
    // second, all within one byte.
    return uint32_t(0x20 * (x + 1) + 0x50 * y);
}

// mWorking is built from mFolder's path. This works only because mFolder is declared first and so
// is constructed first.
ResourceGroupFolder::ResourceGroupFolder() : mWorking(mFolder.Path())
{
    std::vector<uint32_t> cels;
    for (int y = 0; y < kCelsHeight; ++y)
        for (int x = 0; x < kCelsWidth; ++x)
            cels.push_back(0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 200u);
    // Pixel (3, 2), for example, is opaque with red 48, green 32 and blue 200: 0xFF3020C8.
    WritePng("sea/cels.png", kCelsWidth, kCelsHeight, cels);
    // Only the blue channel counts: red and green say otherwise on purpose.
    std::vector<uint32_t> grid;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            grid.push_back(0xFF00FF00u | GridAlpha(x, y));
    WritePng("sea/cels_grid.png", 2, 2, grid);

    // Every photo pixel is the same opaque colour, so after loading only the alpha varies.
    std::vector<uint32_t> photo(kPhotoWidth * kPhotoHeight, 0xFF3366AAu);
    std::vector<uint32_t> mask;
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x)
            mask.push_back(0xFFFF0000u | PhotoAlpha(x, y));
    WritePng("sea/photo.png", kPhotoWidth, kPhotoHeight, photo);
    WritePng("sea/photo_mask.png", kPhotoWidth, kPhotoHeight, mask);

    Write("sea/click.wav", SquareWav());
    Write("sea/tone.ogg", ReadAll(SOUND_FIXTURES "/tone.ogg"));

    Dudi::FontGenOptions font;
    font.mFace = "DejaVu Sans";
    font.mPixelSize = 12;
    font.mRanges = {{0x20, 0x5A}};
    font.mOutput = mFolder.Path() + "sea/small";
    std::string error;
    // EXPECT rather than ASSERT: a failed font still lets the manifest be written, and the font's
    // loading then fails in the tests.
    EXPECT_TRUE(Dudi::GenerateImageFont(font, error)) << error;

    // Written last, once every file it names exists.
    Write("sea.xml", kManifest);
}

ResourceGroupFolder::~ResourceGroupFolder() = default;

void ResourceGroupFolder::Write(const std::string& name, const std::string& bytes) const
{
    mFolder.Write(name, bytes);
}

void ResourceGroupFolder::WritePng(const std::string& name, int width, int height,
                                   const std::vector<uint32_t>& pixels) const
{
    Dudi::ImageLib::Image image;
    ASSERT_TRUE(image.Create(width, height));
    // Copies pixels.size() words into the image's bits, so pixels must not hold more than width x
    // height. The ASSERT above returns from this void method on failure, so the copy never runs
    // after a failed Create.
    std::copy(pixels.begin(), pixels.end(), image.mBits);
    mFolder.Write(name, "");
    ASSERT_TRUE(Dudi::ImageLib::WritePNGImage(mFolder.Path() + name, image)) << name;
}

} // namespace resource_testing
