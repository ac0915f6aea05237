// Loading a parsed group through the application's shared images and sound manager,
// fetching what loaded by id, and unloading it again.
#include "ResourceGroup.h"

#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "graphics/DDImage.h"
#include "platform/system/MessageBoxes.h"
#include "resources/ImageFont.h"
#include "resources/ResourceManager.h"
#include "sound/SoundManager.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

using Dudi::ResourceManager;
using namespace resource_testing;

class App : public Dudi::DudiAppBase
{
public:
    App() { mSoundManager = CreateSoundManager(); }
    using DudiAppBase::mSharedImages;
};

class GroupLoadTest : public testing::Test
{
protected:
    GroupLoadTest()
    {
        platform::SetMessageBoxes(&mBoxes);
        Dudi::SetAppDataFolder(mFolder.mFolder.Path() + "appdata/");
    }
    ~GroupLoadTest() override
    {
        Dudi::SetAppDataFolder("");
        platform::SetMessageBoxes(nullptr);
    }

    // The pixel of the loaded image.
    static uint32_t Pixel(const Dudi::SharedImageRef& ref, int x, int y)
    {
        Dudi::DDImage* image = ref.GetDDImage();
        const uint32_t* bits = image ? image->GetBits() : nullptr;
        return bits ? bits[size_t(y * image->mWidth + x)] : 0;
    }

    ResourceGroupFolder mFolder;
    platform::HeadlessMessageBoxes mBoxes;
    App mApp;
    ResourceManager& mManager = *mApp.mResourceManager;
};

TEST_F(GroupLoadTest, LoadsEveryResourceAndHandsItOutById)
{
    ASSERT_TRUE(mManager.ParseResourcesFile("sea.xml")) << mManager.GetErrorText();
    EXPECT_EQ(mManager.GetNumImages("Sea"), 2); // "!program" is not loaded and not counted
    EXPECT_EQ(mManager.GetNumSounds("Sea"), 2);
    EXPECT_EQ(mManager.GetNumFonts("Sea"), 2);
    EXPECT_EQ(mManager.GetNumResources("SEA"), 6);

    int loaded = 0;
    mManager.StartLoadResources("sea");
    while (mManager.LoadNextResource())
        ++loaded;
    ASSERT_FALSE(mManager.HadError()) << mManager.GetErrorText();
    EXPECT_EQ(loaded, 6);

    // The grid's blue channel is the alpha of every cel; the colours stay.
    const Dudi::SharedImageRef cels = mManager.GetImage("IMAGE_CELS");
    ASSERT_NE(cels.GetDDImage(), nullptr);
    EXPECT_EQ(cels.GetImage()->mNumRows, 2);
    EXPECT_EQ(cels.GetImage()->mNumCols, 4);
    ASSERT_NE(cels.GetImage()->mAnimInfo, nullptr);
    EXPECT_EQ(cels.GetImage()->mAnimInfo->mFrameDelay, 3);
    for (int y = 0; y < kCelsHeight; ++y)
        for (int x = 0; x < kCelsWidth; ++x)
            EXPECT_EQ(Pixel(cels, x, y), GridAlpha(x % 2, y % 2) << 24 | uint32_t(x * 16) << 16 |
                                             uint32_t(y * 16) << 8 | 200u)
                << x << "," << y;
    const Dudi::SharedImageRef photo = mManager.GetImage("IMAGE_PHOTO");
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x)
            EXPECT_EQ(Pixel(photo, x, y), PhotoAlpha(x, y) << 24 | 0x3366AAu) << x << "," << y;
    EXPECT_EQ(mManager.GetImage("IMAGE_MADE").GetImage(), nullptr);
    EXPECT_EQ(mManager.GetImage("image_cels").GetImage(), nullptr); // ids keep their case

    std::set<int> slots;
    for (const std::string& id : kSoundIds)
    {
        const int slot = mManager.GetSound(id);
        EXPECT_GE(slot, 0) << id;
        slots.insert(slot);
        Dudi::SoundInstance* instance = mApp.mSoundManager->GetSoundInstance(slot);
        EXPECT_NE(instance, nullptr) << id;
        if (instance)
            instance->Release();
    }
    EXPECT_EQ(slots.size(), kSoundIds.size());

    // The copy measures like the font it copies and carries the tags of its own record.
    auto* font = dynamic_cast<Dudi::ImageFont*>(mManager.GetFont("FONT_SMALL"));
    auto* copy = dynamic_cast<Dudi::ImageFont*>(mManager.GetFont("FONT_SMALL_COPY"));
    ASSERT_TRUE(font && copy);
    EXPECT_NE(font, copy);
    EXPECT_GT(font->StringWidth(L"SHOAL"), 0);
    EXPECT_EQ(copy->StringWidth(L"SHOAL"), font->StringWidth(L"SHOAL"));
    EXPECT_EQ(copy->mTagVector.size(), 2u);
    EXPECT_TRUE(font->mTagVector.empty());
    EXPECT_TRUE(mBoxes.History().empty());
}

TEST_F(GroupLoadTest, ALoadedGroupLoadsNothingMoreAndReleasingItFreesImagesAndSlots)
{
    ASSERT_TRUE(mManager.ParseResourcesFile("sea.xml")) << mManager.GetErrorText();
    ASSERT_TRUE(mManager.LoadResources("Sea")) << mManager.GetErrorText();
    const int soundsLoaded = mApp.mSoundManager->GetNumSounds();
    EXPECT_EQ(soundsLoaded, 2);
    mManager.StartLoadResources("Sea");
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_FALSE(mManager.HadError());

    mManager.DeleteResources("SEA");
    for (const std::string& id : kImageIds)
        EXPECT_EQ(mManager.GetImage(id).GetImage(), nullptr) << id;
    for (const std::string& id : kSoundIds)
        EXPECT_EQ(mManager.GetSound(id), -1) << id;
    for (const std::string& id : kFontIds)
        EXPECT_EQ(mManager.GetFont(id), nullptr) << id;
    EXPECT_EQ(mApp.mSoundManager->GetNumSounds(), 0);
    mApp.PurgeSharedImages();
    EXPECT_TRUE(mApp.mSharedImages.empty());

    // The records stay: the group loads again, every resource once more.
    int loaded = 0;
    mManager.StartLoadResources("Sea");
    while (mManager.LoadNextResource())
        ++loaded;
    EXPECT_EQ(loaded, 6);
    EXPECT_NE(mManager.GetImage("IMAGE_CELS").GetImage(), nullptr);
}

TEST_F(GroupLoadTest, AbsentIdsGiveNothingAndTheThrowingGettersSaySo)
{
    ASSERT_TRUE(mManager.ParseResourcesFile("sea.xml")) << mManager.GetErrorText();
    // Declared but not loaded yet, and never declared.
    for (const std::string& id : {std::string("IMAGE_CELS"), std::string("IMAGE_NONE")})
    {
        EXPECT_EQ(mManager.GetImage(id).GetImage(), nullptr);
        EXPECT_EQ(mManager.GetImageByIndex(0).GetImage(), nullptr);
    }
    EXPECT_EQ(mManager.GetSound("SOUND_TONE"), -1);
    EXPECT_EQ(mManager.GetFont("FONT_SMALL"), nullptr);
    try
    {
        mManager.GetSoundThrow("SOUND_TONE");
        ADD_FAILURE() << "no exception";
    }
    catch (const Dudi::ResourceManagerException& e)
    {
        EXPECT_STREQ(e.what(), "Sound resource not found: SOUND_TONE");
    }
    // Only the first error survives: the next throw carries it too.
    try
    {
        mManager.GetFontThrow("FONT_NONE");
        ADD_FAILURE() << "no exception";
    }
    catch (const Dudi::ResourceManagerException& e)
    {
        EXPECT_STREQ(e.what(), "Sound resource not found: SOUND_TONE");
    }

    ASSERT_TRUE(mManager.LoadResources("Sea")) << mManager.GetErrorText();
    EXPECT_EQ(mManager.GetImageThrow("IMAGE_PHOTO").GetImage(),
              mManager.GetImage("IMAGE_PHOTO").GetImage());
    EXPECT_EQ(mManager.GetFontThrow("FONT_SMALL"), mManager.GetFont("FONT_SMALL"));
    // Whole image map in id order: IMAGE_CELS, IMAGE_MADE (not loaded), IMAGE_PHOTO.
    EXPECT_EQ(mManager.GetImageByIndex(0).GetImage(), mManager.GetImage("IMAGE_CELS").GetImage());
    EXPECT_EQ(mManager.GetImageByIndex(1).GetImage(), nullptr);
    EXPECT_EQ(mManager.GetImageByIndex(2).GetImage(), mManager.GetImage("IMAGE_PHOTO").GetImage());
    EXPECT_EQ(mManager.GetImageByIndex(3).GetImage(), nullptr);
    EXPECT_EQ(mManager.GetImageByIndex(-1).GetImage(), nullptr);
}

struct LoadFailureCase
{
    const char* name;
    std::string resources; // the section's children
    std::string error;
    int loadedBefore; // resources loaded before the failing one
};

class GroupLoadFailureTest : public GroupLoadTest,
                             public testing::WithParamInterface<LoadFailureCase>
{
};

TEST_P(GroupLoadFailureTest, StopsAtTheFirstErrorAndKeepsWhatLoaded)
{
    const LoadFailureCase& c = GetParam();
    // A grid one pixel too wide, and an alpha image of another size than its picture.
    mFolder.WritePng("sea/wide_grid.png", 3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF));
    mFolder.WritePng("sea/small_mask.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    mFolder.Write("bad.xml", "<ResourceManifest><Resources id=\"Bad\"><SetDefaults path=\"sea\"/>" +
                                 c.resources + "</Resources></ResourceManifest>");
    ASSERT_TRUE(mManager.ParseResourcesFile("bad.xml")) << mManager.GetErrorText();

    int loaded = 0;
    mManager.StartLoadResources("Bad");
    while (mManager.LoadNextResource())
        ++loaded;
    EXPECT_TRUE(mManager.HadError());
    EXPECT_EQ(mManager.GetErrorText(), c.error);
    EXPECT_EQ(loaded, c.loadedBefore);
    // Failed: nothing more loads until the group is started again.
    EXPECT_FALSE(mManager.LoadNextResource());
    mManager.StartLoadResources("Bad");
    EXPECT_FALSE(mManager.HadError());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, GroupLoadFailureTest,
    testing::Values(
        LoadFailureCase{"MissingImage",
                        R"(<Image id="A" path="photo.png"/><Image path="none.png"/>)",
                        "Failed to load image: sea/none.png", 1},
        LoadFailureCase{"MissingAlphaImage", R"(<Image path="photo.png" alphaimage="no.png"/>)",
                        "Failed to load image: sea/no.png", 0},
        LoadFailureCase{"AlphaImageOfAnotherSize",
                        R"(<Image path="photo.png" alphaimage="small_mask.png"/>)",
                        "AlphaImage size mismatch between sea/photo.png and sea/small_mask.png", 0},
        LoadFailureCase{"GridWiderThanACel",
                        R"(<Image path="cels.png" rows="2" cols="4" alphagrid="wide_grid.png"/>)",
                        "GridAlphaImage size mismatch between sea/cels.png and sea/wide_grid.png",
                        0},
        LoadFailureCase{"GridOfNoCels",
                        R"(<Image path="cels.png" rows="0" cols="4" alphagrid="cels_grid.png"/>)",
                        "GridAlphaImage size mismatch between sea/cels.png and sea/cels_grid.png",
                        0},
        LoadFailureCase{"MissingSound", R"(<Sound path="tone"/><Sound path="silence"/>)",
                        "Failed to load sound: sea/silence", 1},
        LoadFailureCase{"MissingFontImage", R"(<Font path="small.txt" image="none.png"/>)",
                        "Failed to load image: none.png", 0},
        LoadFailureCase{"RefBeforeItsFont",
                        R"(<Font id="B" path="!ref:A"/><Font id="A" path="small.txt"/>)",
                        "Ref font not found: A", 0}),
    [](const testing::TestParamInfo<LoadFailureCase>& info)
    { return std::string(info.param.name); });

TEST_F(GroupLoadTest, AMissingFontDescriptorFailsTheLoadAfterItsBox)
{
    mFolder.Write("bad.xml", R"(<ResourceManifest><Resources id="Bad">
<Font path="sea/none.txt"/></Resources></ResourceManifest>)");
    ASSERT_TRUE(mManager.ParseResourcesFile("bad.xml")) << mManager.GetErrorText();
    EXPECT_FALSE(mManager.LoadResources("Bad"));
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load font: sea/none.txt");
    EXPECT_EQ(mManager.GetFont("none"), nullptr);
    EXPECT_FALSE(mBoxes.History().empty());
}

} // namespace
