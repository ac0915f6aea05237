// The application's image services: image files loaded into surface images, images
// shared by file name and variant and purged once unreferenced, copies and mirrors.
#include "app/DudiAppBase.h"

#include "support/TempFolder.h"

#include "graphics/DDImage.h"
#include "resources/ImageLib.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using Dudi::DDImage;
using Dudi::SharedImageRef;

// Each test gets a fresh temporary folder, the path of images/a.png in it and a new application;
// members build in declaration order, so the folder exists before the constructor writes the
// picture, and the application is destroyed before the folder.
class ImageRegistryTest : public testing::Test
{
protected:
    ImageRegistryTest()
    {
        Dudi::ImageLib::Image picture;
        // Create(3, 2) gives six words in mBits, row by row, so pixel i is 0xFF102030 plus i:
        // 0xFF102030 to 0xFF102035.
        EXPECT_TRUE(picture.Create(3, 2));
        for (int i = 0; i < 6; ++i)
            picture.mBits[i] = 0xFF102030u + uint32_t(i);
        file = folder.Path() + "images/a.png";
        folder.Write("images/a.png", "");
        EXPECT_TRUE(Dudi::ImageLib::WritePNGImage(file, picture));
    }

    // Copies are drawn, and a drawn opaque channel c becomes c x 255 / 256: one lower at most.
    static void ExpectCopied(const std::vector<uint32_t>& copy, const std::vector<uint32_t>& from)
    {
        // Each byte of every pixel, alpha included, is checked on its own: a byte of 0x20 passes
        // as 0x20 or 0x1F and fails as 0x1E.
        ASSERT_EQ(copy.size(), from.size());
        for (size_t i = 0; i < copy.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
            {
                const int drawn = int(copy[i] >> shift & 0xFF);
                const int original = int(from[i] >> shift & 0xFF);
                ASSERT_TRUE(drawn == original || drawn == original - 1)
                    << "pixel " << i << ": " << std::hex << copy[i] << " from " << from[i];
            }
    }

    std::vector<uint32_t> PixelsOf(DDImage* image)
    {
        // The pixels are copied into a vector, so two images compare by value and the result stays
        // valid after the image changes.
        const uint32_t* bits = image->GetBits();
        return std::vector<uint32_t>(bits, bits + image->PixelCount());
    }

    testing_support::TempFolder folder;
    std::string file;
    Dudi::DudiAppBase app;
};

TEST_F(ImageRegistryTest, NamesAreSharedWithoutRegardToLetterCaseButVariantsApart)
{
    bool isNew = false;
    // The first acquire of a name loads the file and reports isNew; the six loaded pixels compare
    // exactly.
    SharedImageRef first = app.AcquireSharedImage(file, "", &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_NE(first.GetDDImage(), nullptr);
    EXPECT_EQ(first.GetDDImage()->mFilePath, file);
    EXPECT_EQ(PixelsOf(first.GetDDImage()),
              (std::vector<uint32_t>{0xFF102030, 0xFF102031, 0xFF102032, 0xFF102033, 0xFF102034,
                                     0xFF102035}));

    // Upper-casing the whole path, as in .../IMAGES/A.PNG, still finds the loaded entry: isNew
    // stays false, the same image comes back and the entry's reference count becomes 2.
    std::string shouting = file;
    for (char& c : shouting)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    SharedImageRef second = app.AcquireSharedImage(shouting, "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(second.GetDDImage(), first.GetDDImage());
    EXPECT_EQ(first.mSharedImage->mRefCount, 2);

    // The same file under the variant "mirrored" is a separate entry with its own image, so the
    // registry then holds two entries.
    SharedImageRef variant = app.AcquireSharedImage(file, "mirrored", &isNew);
    EXPECT_TRUE(isNew);
    EXPECT_NE(variant.GetDDImage(), first.GetDDImage());
    EXPECT_EQ(app.mSharedImages.size(), 2u);
}

TEST_F(ImageRegistryTest, ABangNameGivesAnEmptyImageToDrawInto)
{
    bool isNew = false;
    // A name starting with '!' names no file: it yields an image of width 0, matched without
    // regard to letter case when asked for again.
    SharedImageRef canvas = app.AcquireSharedImage("!board", "", &isNew);
    EXPECT_TRUE(isNew);
    ASSERT_NE(canvas.GetDDImage(), nullptr);
    EXPECT_EQ(canvas.GetDDImage()->mWidth, 0);
    SharedImageRef again = app.AcquireSharedImage("!BOARD", "");
    EXPECT_EQ(again.GetDDImage(), canvas.GetDDImage());
}

TEST_F(ImageRegistryTest, AnUnreferencedImageStaysUntilTheNextUpdatesPurge)
{
    SharedImageRef ref = app.AcquireSharedImage(file, "");
    DDImage* image = ref.GetDDImage();
    // Releasing the last reference keeps the entry and only raises mPurgeSharedImages; the purge
    // waits for FrameUpdate.
    ref.Release();
    EXPECT_TRUE(app.mPurgeSharedImages);

    // Taken again before the purge: the same image.
    bool isNew = true;
    ref = app.AcquireSharedImage(file, "", &isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(ref.GetDDImage(), image);
    // With the image referenced again, the purge pass keeps it and clears the flag.
    app.FrameUpdate();
    EXPECT_FALSE(app.mPurgeSharedImages);
    EXPECT_EQ(app.mSharedImages.size(), 1u);

    // Once the last reference is gone the purge drops the entry and its image from mImageSet, so a
    // later acquire loads the file anew.
    const size_t registered = app.mImageSet.size();
    ref.Release();
    app.FrameUpdate();
    EXPECT_TRUE(app.mSharedImages.empty());
    EXPECT_EQ(app.mImageSet.size(), registered - 1);
    ref = app.AcquireSharedImage(file, "", &isNew);
    EXPECT_TRUE(isNew);
}

TEST_F(ImageRegistryTest, AMissingFileLoadsNothingAndIsRememberedAsMissing)
{
    const size_t registered = app.mImageSet.size();
    // A missing file loads as nullptr and adds nothing to mImageSet, yet acquiring its name still
    // creates one shared entry whose image is null.
    EXPECT_EQ(app.LoadImageFile(folder.Path() + "nothing.png", true), nullptr);
    EXPECT_EQ(app.mImageSet.size(), registered);
    SharedImageRef missing = app.AcquireSharedImage(folder.Path() + "nothing.png", "");
    EXPECT_EQ(missing.GetImage(), nullptr);
    EXPECT_EQ(app.mSharedImages.size(), 1u);
}

TEST_F(ImageRegistryTest, DuplicatesKeepSizeGridAnimationAndPixels)
{
    DDImage source;
    // Word i is 0xFF000000 | i, so each pixel's low bits hold its index (up to 4999) and a
    // misplaced copy shows.
    std::vector<uint32_t> words(100 * 50);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = 0xFF000000u | uint32_t(i);
    source.SetBits(words.data(), 100, 50);
    source.mNumCols = 4;
    source.mNumRows = 2;
    source.mAnimInfo = std::make_unique<Dudi::AnimInfo>();
    source.mAnimInfo->mFrameDelay = 7;
    // The duplicate keeps the 100x50 size, the 4 by 2 grid and the frame delay; pixels go through
    // ExpectCopied because copies are drawn.
    std::unique_ptr<DDImage> copy(app.DuplicateImage(&source));
    EXPECT_EQ(copy->mWidth, 100);
    EXPECT_EQ(copy->mHeight, 50);
    EXPECT_EQ(copy->mNumCols, 4);
    EXPECT_EQ(copy->mNumRows, 2);
    ASSERT_NE(copy->mAnimInfo, nullptr);
    EXPECT_EQ(copy->mAnimInfo->mFrameDelay, 7);
    ExpectCopied(PixelsOf(copy.get()), words);

    // Rect(10, 20, 3, 2) takes columns 10 to 12 of rows 20 and 21; at 100 words per row these are
    // words 2010 to 2012 and 2110 to 2112.
    std::unique_ptr<DDImage> part(app.CopyImageRect(Dudi::Rect(10, 20, 3, 2), &source));
    ExpectCopied(PixelsOf(part.get()),
                 {words[2010], words[2011], words[2012], words[2110], words[2111], words[2112]});
}

TEST_F(ImageRegistryTest, MirroringReversesEveryRow)
{
    DDImage odd;
    const std::vector<uint32_t> three{1, 2, 3, 4, 5, 6};
    odd.SetBits(three.data(), 3, 2);
    // Each row turns on its own and an odd width leaves the middle pixel in place: 1,2,3 and 4,5,6
    // become 3,2,1 and 6,5,4; with width 4 every pixel moves.
    app.FlipImageHorizontally(&odd);
    EXPECT_EQ(PixelsOf(&odd), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    DDImage even;
    const std::vector<uint32_t> four{1, 2, 3, 4};
    even.SetBits(four.data(), 4, 1);
    app.FlipImageHorizontally(&even);
    EXPECT_EQ(PixelsOf(&even), (std::vector<uint32_t>{4, 3, 2, 1}));
}

} // namespace
