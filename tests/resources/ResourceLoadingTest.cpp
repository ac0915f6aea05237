// Loading a parsed group through the application's shared images and sound manager,
// fetching what loaded by id, and unloading it again.
#include "ResourceGroup.h"

#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "graphics/DDImage.h"
#include "graphics/TextureData.h"
#include "platform/system/MessageBoxes.h"
#include "resources/ImageFont.h"
#include "resources/ResourceHost.h"
#include "resources/ResourceManager.h"
#include "resources/SysFont.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>

namespace
{

using Dudi::ResourceManager;
using namespace resource_testing;

// Gives the base application a sound manager at construction, so sound records can load. It also
// makes mSharedImages public, so a test can see the shared image map empty after a purge.
class App : public Dudi::DudiAppBase
{
public:
    App() { mSoundManager = CreateSoundManager(); }
    using DudiAppBase::mSharedImages;
};

class GroupLoadTest : public testing::Test
{
protected:
    // The body runs after every member, the group folder included, is built. Message boxes go to
    // the headless recorder so tests can read their history, and app data lands inside the temp
    // folder.
    GroupLoadTest()
    {
        platform::SetMessageBoxes(&mBoxes);
        Dudi::SetAppDataFolder(mFolder.mFolder.Path() + "appdata/");
    }
    // Undoes both settings before the members, and with them the folder, are destroyed.
    ~GroupLoadTest() override
    {
        Dudi::SetAppDataFolder("");
        platform::SetMessageBoxes(nullptr);
    }

    // The pixel of the loaded image.
    static uint32_t Pixel(const Dudi::SharedImageRef& ref, int x, int y)
    {
        // Indexes the bits row by row: (x, y) is y x width + x. A missing image or missing bits
        // gives 0, and no expected pixel here is 0.
        Dudi::DDImage* image = ref.GetDDImage();
        const uint32_t* bits = image ? image->GetBits() : nullptr;
        return bits ? bits[size_t(y * image->mWidth + x)] : 0;
    }

    // Declared first, so the files and the working folder exist before the application and its
    // manager are made. mManager must follow mApp because it refers into it.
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
    // Group names match in any case: "SEA" here and "sea" below both find "Sea". The six are two
    // images, two sounds and two fonts.
    EXPECT_EQ(mManager.GetNumResources("SEA"), 6);

    int loaded = 0;
    mManager.StartLoadResources("sea");
    // LoadNextResource returns true for each resource it loads and false at the end, so loaded
    // counts resources.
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
    // Each cel is 2 x 2 (8 / 4 columns, 4 / 2 rows), so the grid is read at x % 2, y % 2. Pixel
    // (3, 2) expects GridAlpha(1, 0) = 0x70 as alpha: 0x703020C8.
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
    // Each sound id must name its own slot with a live instance. The instance is released at once,
    // so none is left behind.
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
    // The copy's record says tags="shadow, outline", which makes two tags. The font it copies has
    // none.
    EXPECT_EQ(copy->mTagVector.size(), 2u);
    EXPECT_TRUE(font->mTagVector.empty());
    // No message box was shown during the whole load.
    EXPECT_TRUE(mBoxes.History().empty());
}

TEST_F(GroupLoadTest, ALoadedGroupLoadsNothingMoreAndReleasingItFreesImagesAndSlots)
{
    ASSERT_TRUE(mManager.ParseResourcesFile("sea.xml")) << mManager.GetErrorText();
    ASSERT_TRUE(mManager.LoadResources("Sea")) << mManager.GetErrorText();
    // The group's two sounds are all the sound manager holds.
    const int soundsLoaded = mApp.mSoundManager->GetNumSounds();
    EXPECT_EQ(soundsLoaded, 2);
    // Restarting a group that is already loaded finds nothing left to load, and this is not an
    // error.
    mManager.StartLoadResources("Sea");
    EXPECT_FALSE(mManager.LoadNextResource());
    EXPECT_FALSE(mManager.HadError());

    // Deleting takes the group name in any case and clears its images, sound slots and fonts.
    mManager.DeleteResources("SEA");
    for (const std::string& id : kImageIds)
        EXPECT_EQ(mManager.GetImage(id).GetImage(), nullptr) << id;
    for (const std::string& id : kSoundIds)
        EXPECT_EQ(mManager.GetSound(id), -1) << id;
    for (const std::string& id : kFontIds)
        EXPECT_EQ(mManager.GetFont(id), nullptr) << id;
    EXPECT_EQ(mApp.mSoundManager->GetNumSounds(), 0);
    // After the purge the shared map is empty, so nothing else still held the group's images.
    mApp.PurgeSharedImages();
    EXPECT_TRUE(mApp.mSharedImages.empty());

    // The records stay: the group loads again, every resource once more.
    int loaded = 0;
    // Deleting keeps the parsed records, so the same group loads all six resources again.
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
        // Parsing alone loads nothing: declared and undeclared ids both give nothing, and so does
        // index 0.
        EXPECT_EQ(mManager.GetImage(id).GetImage(), nullptr);
        EXPECT_EQ(mManager.GetImageByIndex(0).GetImage(), nullptr);
    }
    EXPECT_EQ(mManager.GetSound("SOUND_TONE"), -1);
    EXPECT_EQ(mManager.GetFont("FONT_SMALL"), nullptr);
    try
    {
        // Throws ResourceManagerException naming the sound, which is declared but not loaded yet.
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
        // The font lookup is what failed here, yet what() still gives the earlier sound message.
        EXPECT_STREQ(e.what(), "Sound resource not found: SOUND_TONE");
    }

    // Loading still succeeds after the recorded lookup errors.
    ASSERT_TRUE(mManager.LoadResources("Sea")) << mManager.GetErrorText();
    EXPECT_EQ(mManager.GetImageThrow("IMAGE_PHOTO").GetImage(),
              mManager.GetImage("IMAGE_PHOTO").GetImage());
    EXPECT_EQ(mManager.GetFontThrow("FONT_SMALL"), mManager.GetFont("FONT_SMALL"));
    // Whole image map in id order: IMAGE_CELS, IMAGE_MADE (not loaded), IMAGE_PHOTO.
    EXPECT_EQ(mManager.GetImageByIndex(0).GetImage(), mManager.GetImage("IMAGE_CELS").GetImage());
    // Indexes run over the whole image map, unloaded records included. 3 is past the end and -1 is
    // before the start, and both give nothing.
    EXPECT_EQ(mManager.GetImageByIndex(1).GetImage(), nullptr);
    EXPECT_EQ(mManager.GetImageByIndex(2).GetImage(), mManager.GetImage("IMAGE_PHOTO").GetImage());
    EXPECT_EQ(mManager.GetImageByIndex(3).GetImage(), nullptr);
    EXPECT_EQ(mManager.GetImageByIndex(-1).GetImage(), nullptr);
}

// One failing manifest: the resources inside "Bad", the exact error text, and how many loads
// succeed before the error.
struct LoadFailureCase
{
    const char* name;
    std::string resources; // the section's children
    std::string error;
    int loadedBefore; // resources loaded before the failing one
};

// Uses the shared group folder, to which each case adds its own bad files.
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
    mFolder.Write("sea/empty.txt", "");
    // A descriptor that only defines something and so makes no font layer.
    mFolder.Write("sea/defines.txt", "Define Chars ('A' 'B');\n");
    mFolder.Write("bad.xml", "<ResourceManifest><Resources id=\"Bad\"><SetDefaults path=\"sea\"/>" +
                                 c.resources + "</Resources></ResourceManifest>");
    ASSERT_TRUE(mManager.ParseResourcesFile("bad.xml")) << mManager.GetErrorText();

    int loaded = 0;
    mManager.StartLoadResources("Bad");
    while (mManager.LoadNextResource())
        ++loaded;
    // The loop ends at the error, so loaded counts only the resources before it.
    EXPECT_TRUE(mManager.HadError());
    EXPECT_EQ(mManager.GetErrorText(), c.error);
    EXPECT_EQ(loaded, c.loadedBefore);
    // Failed: nothing more loads until the group is started again.
    EXPECT_FALSE(mManager.LoadNextResource());
    // Starting the group again clears the error.
    mManager.StartLoadResources("Bad");
    EXPECT_FALSE(mManager.HadError());
}

// In the errors, the SetDefaults folder prefixes image, sound and font paths but not a font's
// image attribute or a ref, which is why "none.png" and "A" stay bare. A ref resolves in load
// order, so B before A fails with nothing loaded. rows="0" also counts as a grid size mismatch.
// The lambda at the end turns each case's name into its test name.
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
        LoadFailureCase{"EmptyFontDescriptor",
                        R"(<Font id="A" path="small.txt"/><Font path="empty.txt"/>)",
                        "Failed to load font: sea/empty.txt defines no font layer", 1},
        LoadFailureCase{"FontDescriptorOfDefinesOnly", R"(<Font path="defines.txt"/>)",
                        "Failed to load font: sea/defines.txt defines no font layer", 0},
        LoadFailureCase{"RefBeforeItsFont",
                        R"(<Font id="B" path="!ref:A"/><Font id="A" path="small.txt"/>)",
                        "Ref font not found: A", 0}),
    [](const testing::TestParamInfo<LoadFailureCase>& info)
    { return std::string(info.param.name); });

TEST_F(GroupLoadTest, AMissingFontDescriptorFailsTheLoadAfterItsBox)
{
    // This manifest has no SetDefaults, so the path names its folder itself.
    mFolder.Write("bad.xml", R"(<ResourceManifest><Resources id="Bad">
<Font path="sea/none.txt"/></Resources></ResourceManifest>)");
    ASSERT_TRUE(mManager.ParseResourcesFile("bad.xml")) << mManager.GetErrorText();
    // Besides the false result and the error text, this failure also shows a message box.
    EXPECT_FALSE(mManager.LoadResources("Bad"));
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load font: sea/none.txt");
    EXPECT_EQ(mManager.GetFont("none"), nullptr);
    EXPECT_FALSE(mBoxes.History().empty());
}

TEST_F(GroupLoadTest, AResourceErrorIsShownAndEndsTheProcessWhenAsked)
{
    // A manifest that does not exist fails to parse and leaves its error text for the report.
    EXPECT_FALSE(mManager.ParseResourcesFile("none.xml"));
    // Without the exit flag the report shows exactly one box, captioned "FATAL ERROR". EXPECT_EXIT
    // below runs the exiting call in a child process and matches its stderr.
    mApp.ReportResourceError(false);
    ASSERT_EQ(mBoxes.History().size(), 1u);
    EXPECT_EQ(mBoxes.History()[0].text, "Resource file not found: none.xml");
    EXPECT_EQ(mBoxes.History()[0].caption, "FATAL ERROR");
    // A program without its resources cannot start: a failed start's exit code.
    EXPECT_EXIT(mApp.ReportResourceError(true), testing::ExitedWithCode(1),
                "FATAL ERROR: Resource file not found: none.xml");
}

// The manifest's image options reach the loaded image, and a system font gets its style.
TEST_F(GroupLoadTest, ImageOptionsAndSystemFontStylesReachWhatLoads)
{
    // Only two colours, so the record without nopal can get a colour table.
    mFolder.WritePng("opts/plain.png", 4, 2,
                     {0xFF102030, 0xFF102030, 0xFF405060, 0xFF405060, 0xFF102030, 0xFF405060,
                      0xFF102030, 0xFF405060});
    // One pixel at half alpha, so this image has partial alpha.
    mFolder.WritePng("opts/soft.png", 2, 1, {0x80FFFFFF, 0xFFFFFFFF});
    // An image-and-widths font: "A" 10 and "B" 12 pixels wide, side by side.
    mFolder.WritePng("opts/old.png", 22, 12, std::vector<uint32_t>(22 * 12, 0xFFFFFFFF));
    // Widths 10 and 12 add up to 22, the image's width, and StringWidth(L"AB") below expects that
    // sum. The ascent checked below is 12, the image's height.
    mFolder.Write("opts/old.txt", "5 12\nA 10\nB 12\n");
    mFolder.Write("opts.xml", R"(<ResourceManifest><Resources id="Opts">
<SetDefaults path="opts"/>
<Image id="PAL" path="plain.png"/>
<Image id="FLAGS" path="plain.png" variant="flags" nopal="" a4r4g4b4="" minsubdivide=""/>
<Image id="SURFACE" path="plain.png" variant="surface" nopal="" ddsurface=""/>
<Image id="SOFT" path="soft.png" nopal="" ddsurface="" a8r8g8b8=""/>
<Image id="NOCELS" path="soft.png" variant="cels" rows="0" cols="0"/>
<Font id="SYS" path="!sys:DejaVu Sans" size="12" bold="" shadow=""/>
<Font id="OLD" path="old.txt" image="opts/old.png"/>
</Resources></ResourceManifest>)");
    ASSERT_TRUE(mManager.ParseResourcesFile("opts.xml")) << mManager.GetErrorText();
    ASSERT_TRUE(mManager.LoadResources("Opts")) << mManager.GetErrorText();
    // GetDDImage gives null for an image that did not load, so the ASSERT below guards the
    // dereferences.
    auto image = [&](const std::string& id) { return mManager.GetImage(id).GetDDImage(); };
    ASSERT_TRUE(image("PAL") && image("FLAGS") && image("SURFACE") && image("SOFT"));

    // PAL, without nopal, has a colour table and no flags. FLAGS, loaded from the same file with
    // nopal, has no colour table but both flags it asks for.
    EXPECT_NE(image("PAL")->mColorTable, nullptr);
    EXPECT_EQ(image("PAL")->mD3DFlags, 0u);
    EXPECT_EQ(image("FLAGS")->mColorTable, nullptr);
    EXPECT_EQ(image("FLAGS")->mD3DFlags,
              Dudi::D3DIMAGEFLAG_USE_A4R4G4B4 | Dudi::D3DIMAGEFLAG_MINIMIZE_SUBDIVISIONS);
    // A surface is kept for an image without partial alpha only.
    EXPECT_TRUE(image("SURFACE")->mWantDDSurface);
    EXPECT_TRUE(image("SURFACE")->mPurgeBits);
    // SOFT asks for a surface too, but with its 0x80 pixel it gets none and keeps its bits.
    EXPECT_FALSE(image("SOFT")->mWantDDSurface);
    EXPECT_FALSE(image("SOFT")->mPurgeBits);
    EXPECT_EQ(image("SOFT")->mD3DFlags, Dudi::D3DIMAGEFLAG_USE_A8R8G8B8);
    EXPECT_EQ(image("PAL")->mAnimInfo, nullptr);
    // Cels written as 0 draw as one.
    EXPECT_EQ(image("NOCELS")->mNumRows, 1);
    EXPECT_EQ(image("NOCELS")->mNumCols, 1);

    // The "!sys:" path makes a system font, and shadow="" reaches it as mDrawShadow.
    auto* font = dynamic_cast<Dudi::SysFont*>(mManager.GetFont("SYS"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->mDrawShadow);
    EXPECT_FALSE(font->GetFamily().empty());
    Dudi::Font* old = mManager.GetFont("OLD");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->StringWidth(L"AB"), 22);
    EXPECT_EQ(old->GetAscent(), 12);
    // Deleting the group removes the image-and-widths font as well.
    mManager.DeleteResources("Opts");
    EXPECT_EQ(mManager.GetFont("OLD"), nullptr);
}

// Sound slots as the manager hands them out, and what is asked of them.
class RecordingSounds : public Dudi::SoundManager
{
public:
    // A sound manager that loads nothing itself: it records each call in journal and marks slots
    // in used.
    bool Initialized() override { return true; }
    int LoadSoundByName(const std::string&) override { return -1; }
    // A name containing "missing" fails without taking its slot. id must lie in 0..255 because it
    // indexes used.
    bool LoadSound(int id, const std::string& fileName) override
    {
        journal.push_back("load " + std::to_string(id) + " " + fileName);
        if (fileName.find("missing") != std::string::npos)
            return false;
        used[size_t(id)] = true;
        return true;
    }
    void ReleaseSound(int id) override
    {
        journal.push_back("release " + std::to_string(id));
        used[size_t(id)] = false;
    }
    void SetVolume(double) override {}
    // std::to_string prints six decimals, so a volume of 0.25 is recorded as "0.250000".
    bool SetBaseVolume(int id, double volume) override
    {
        journal.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
        return true;
    }
    bool SetBasePan(int id, int pan) override
    {
        journal.push_back("pan " + std::to_string(id) + " " + std::to_string(pan));
        return true;
    }
    Dudi::SoundInstance* GetSoundInstance(int) override { return nullptr; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
    void SetCooperativeWindow(platform::Window*, bool) override {}
    void StopAllSounds() override {}
    // Scans up from firstFree for the first slot not in use. With firstFree at 256 every request
    // gives -1.
    int GetFreeSoundId() override
    {
        for (int id = firstFree; id < 256; ++id)
            if (!used[size_t(id)])
                return id;
        return -1;
    }
    // Counts every slot marked used, including slots the test marks directly.
    int GetNumSounds() override { return int(std::count(used.begin(), used.end(), true)); }

    std::vector<std::string> journal;
    std::array<bool, 256> used{};
    int firstFree = 0;
};

// A host with no images: only its recording sound manager is used.
class SoundHost : public Dudi::ResourceHost
{
public:
    Dudi::MemoryImage* LoadImageFile(const std::string&, bool) override { return nullptr; }
    void ShowFatalError(const std::string&) override {}
    Dudi::SharedImageRef AcquireSharedImage(const std::string&, const std::string&, bool*) override
    {
        return Dudi::SharedImageRef();
    }
    Dudi::SoundManager* GetSoundManager() override { return &sounds; }
    bool IsHardware3D() const override { return false; }

    RecordingSounds sounds;
};

TEST(SoundLoading, SlotsTakeTheManifestsVolumeAndPanAndGoBackWithTheGroup)
{
    testing_support::TempFolder folder;
    const std::string manifest = folder.Write("sounds.xml", R"(<ResourceManifest>
<Resources id="Fx"><Sound id="A" path="a" volume="0.25" pan="-300"/><Sound id="B" path="b"/>
</Resources><Resources id="More"><Sound id="C" path="missing" volume="1"/></Resources>
</ResourceManifest>)");
    SoundHost host;
    // Slot 0 is taken, so the manager's sounds get slots 1 and 2.
    host.sounds.used[0] = true; // taken by someone else
    {
        ResourceManager manager(&host);
        ASSERT_TRUE(manager.ParseResourcesFile(manifest)) << manager.GetErrorText();
        ASSERT_TRUE(manager.LoadResources("Fx")) << manager.GetErrorText();
        EXPECT_EQ(manager.GetSound("A"), 1);
        EXPECT_EQ(manager.GetSound("B"), 2);
        // Volume and pan are set only where a record gives them, and only after its load: A gets
        // both, B gets neither.
        EXPECT_EQ(host.sounds.journal, (std::vector<std::string>{"load 1 a", "volume 1 0.250000",
                                                                 "pan 1 -300", "load 2 b"}));

        // A failed load keeps its slot free.
        host.sounds.journal.clear();
        EXPECT_FALSE(manager.LoadResources("More"));
        EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: missing");
        EXPECT_EQ(manager.GetSound("C"), -1);
        // Slot 3 is asked for, but the failed load leaves it free. C's volume is never set because
        // its load failed first.
        EXPECT_EQ(host.sounds.journal, std::vector<std::string>{"load 3 missing"});

        host.sounds.journal.clear();
        // "fx" finds "Fx", and each slot the group holds is released in order.
        manager.DeleteResources("fx");
        EXPECT_EQ(host.sounds.journal, (std::vector<std::string>{"release 1", "release 2"}));
        EXPECT_EQ(manager.GetSound("A"), -1);

        host.sounds.journal.clear();
        host.sounds.firstFree = 256;
        // With no free id the load fails with its own error. Resetting firstFree lets the group
        // load again.
        EXPECT_FALSE(manager.LoadResources("Fx"));
        EXPECT_EQ(manager.GetErrorText(), "Out of free sound ids");
        host.sounds.firstFree = 0;
        ASSERT_TRUE(manager.LoadResources("Fx")) << manager.GetErrorText();
        host.sounds.journal.clear();
    }
    // The manager's end releases what it still holds.
    EXPECT_EQ(host.sounds.journal, (std::vector<std::string>{"release 1", "release 2"}));
    // Only slot 0, which the test took, is still in use after the manager is gone.
    EXPECT_EQ(host.sounds.GetNumSounds(), 1);
}

} // namespace
