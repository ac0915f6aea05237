/*
 * Tests that the resource manager turns manifest XML into image, sound and font records, gathers
 * them into groups by section, and keeps the first parse error together with its line and file.
 * Manager exposes the protected record maps and looks records up by id, casting each one to its
 * concrete type. App3D supplies the hardware-3D answer that the nobits2d and nobits3d attributes
 * depend on. Each test writes a manifest into a temporary folder, parses it, and checks record
 * fields. The failure table also checks the error text and how many images were already registered
 * when parsing stopped.
 */
#include "resources/ResourceManager.h"

#include "app/DudiAppBase.h"
#include "core/StringHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::ResourceManager;
using testing_support::TempFolder;

// The manager with its record tables in view.
class Manager : public ResourceManager
{
public:
    using ResourceManager::mFontMap;
    using ResourceManager::mImageMap;
    using ResourceManager::mResGroupMap;
    using ResourceManager::mSoundMap;
    using ResourceManager::ResourceManager;

    // Records a non-fatal failure naming the id when it is absent, then returns a shared default
    // record so the test goes on without dereferencing end(). The dynamic_cast to a reference
    // throws std::bad_cast if the stored record is of a different type.
    template <typename Record>
    const Record& Get(const ResMap& map, const std::string& id)
    {
        const auto found = map.find(id);
        EXPECT_NE(found, map.end()) << id;
        // There is one default-constructed record per Record type, kept for the whole program, so
        // a missing id reads as all-default fields.
        static const Record kMissing;
        return found == map.end() ? kMissing : dynamic_cast<const Record&>(*found->second);
    }
    const ImageRes& Image(const std::string& id) { return Get<ImageRes>(mImageMap, id); }
    const SoundRes& Sound(const std::string& id) { return Get<SoundRes>(mSoundMap, id); }
    const FontRes& Font(const std::string& id) { return Get<FontRes>(mFontMap, id); }

    std::vector<std::string> GroupIds(const std::string& group)
    {
        std::vector<std::string> ids;
        // operator[] inserts an empty group for an unknown name, so calling this can grow
        // mResGroupMap; the size check in the first test comes before any call.
        for (const BaseRes* res : mResGroupMap[group])
            ids.push_back(res->mId);
        return ids;
    }
};

// Lets a test choose what IsHardware3D reports, which decides whether nobits2d or nobits3d purges
// bits.
class App3D : public Dudi::DudiAppBase
{
public:
    explicit App3D(bool is3D) : mIs3D(is3D) {}
    bool IsHardware3D() const override { return mIs3D; }
    bool mIs3D;
};

class ManifestTest : public testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        return mFolder.Write(name, text);
    }
    TempFolder mFolder;
};

TEST_F(ManifestTest, EveryElementAndAttributeBecomesARecord)
{
    // Exercises SetDefaults prefixes and paths, every image flag, three animation kinds, sounds,
    // system and referenced fonts, and two sections whose ids differ only in case.
    const std::string path = Write("menu.xml", R"(<?xml version="1.0"?>
<!-- The menu's resources -->
<ResourceManifest>
  <Resources id="Menu">
    <SetDefaults path="images" idprefix="IMAGE_"/>
    <Image path="crab.png"/>
    <Image id="SHIP" path="ships\ship.png" nopal="" a4r4g4b4="no" a8r8g8b8="" minsubdivide=""
           ddsurface="" nobits="" alphaimage="ship_alpha.png" alphagrid="grid.png"
           alphacolor="ff8000" variant="blue" rows="2" cols="4" anim="PingPong"
           framedelay="5" begindelay="7" enddelay="9" extra="kept"/>
    <Image id="FLAG" path="flag.png" anim="loop" cols="3" perframedelay="2,0,4"
           framemap="2,1,0"></Image>
    <Image id="STILL" path="still.png" rows="0" cols="x" anim="none" framedelay="5"/>
    <Image id="PROG" path="!program"/>
    <Image id="EMPTY" path="!blank"/>
    <SetDefaults path="sounds\" idprefix="SOUND_\"/>
    <Sound path="splash.ogg" volume="0.25" pan="-300"/>
    <Sound id="BUBBLE" path="bubble.wav" volume="loud" pan="left"/>
  </Resources>
  <Resources id="MENU">
    <SetDefaults path="fonts" idprefix="FONT_"/>
    <Font path="!sys:Arial" size="14" bold="" italic="" underline="" shadow=""/>
    <Font id="HUD" path="hud.txt" image="fonts/hud.png" tags="big, bold"/>
    <Font id="DESC" path="desc.txt"/>
    <Font id="COPY" path="!ref:FONT_HUD"/>
  </Resources>
</ResourceManifest>
)");
    App3D app(false);
    Manager manager(&app);
    ASSERT_TRUE(manager.ParseResourcesFile(path)) << manager.GetErrorText();
    EXPECT_FALSE(manager.HadError());

    const auto& crab = manager.Image("IMAGE_crab");
    // The path is the default folder joined with '/', "images" + "/" + "crab.png", and the id is
    // the prefix plus the file name without extension, "IMAGE_" + "crab".
    EXPECT_EQ(crab.mPath, "images/crab.png");
    EXPECT_EQ(crab.mResGroup, "Menu");
    // Without nopal the image is palletized, and with no flag attributes every other boolean stays
    // false.
    EXPECT_TRUE(crab.mPalletize);
    EXPECT_FALSE(crab.mPurgeBits || crab.mDDSurface || crab.mA4R4G4B4 || crab.mA8R8G8B8 ||
                 crab.mMinimizeSubdivisions || crab.mFromProgram);
    EXPECT_EQ(crab.mRows, 1);
    EXPECT_EQ(crab.mCols, 1);
    EXPECT_EQ(crab.mAlphaColor, 0xFFFFFFu);
    EXPECT_EQ(crab.mAnimInfo.mAnimType, Dudi::ANIM_NONE);

    const auto& ship = manager.Image("IMAGE_SHIP");
    // A backslash inside the given path is kept; only the join with the default folder uses '/'.
    EXPECT_EQ(ship.mPath, "images/ships\\ship.png");
    EXPECT_FALSE(ship.mPalletize);
    // a4r4g4b4="no" still sets its flag, so an attribute's presence counts, not its value.
    EXPECT_TRUE(ship.mA4R4G4B4 && ship.mA8R8G8B8 && ship.mMinimizeSubdivisions && ship.mDDSurface &&
                ship.mPurgeBits);
    // The alpha image and alpha grid paths get the default folder just as the main path does.
    EXPECT_EQ(ship.mAlphaImage, "images/ship_alpha.png");
    EXPECT_EQ(ship.mAlphaGridImage, "images/grid.png");
    // alphacolor is read as hexadecimal, so ff8000 gives 0xFF8000.
    EXPECT_EQ(ship.mAlphaColor, 0xFF8000u);
    EXPECT_EQ(ship.mVariant, "blue");
    EXPECT_EQ(ship.mRows, 2);
    EXPECT_EQ(ship.mCols, 4);
    EXPECT_EQ(ship.mXMLAttributes.at(L"extra"), L"kept");
    // All 19 attributes written on the SHIP element are kept, including ones the manager does not
    // interpret, such as extra.
    EXPECT_EQ(ship.mXMLAttributes.size(), 19u);
    // Four cels played up and back: 0 1 2 3 2 1, the first and last frames longer.
    const Dudi::AnimInfo& pingPong = ship.mAnimInfo;
    EXPECT_EQ(pingPong.mAnimType, Dudi::ANIM_PINGPONG);
    EXPECT_EQ(pingPong.mFrameMap, (std::vector<int32_t>{0, 1, 2, 3, 2, 1}));
    // Four cels played up and back give 2 * 4 - 2 = 6 frames.
    EXPECT_EQ(pingPong.mNumCels, 6);
    // begindelay and enddelay replace the delay of the first and last frames, and framedelay fills
    // the rest, so the total is 7 + 5 + 5 + 5 + 5 + 9 = 36.
    EXPECT_EQ(pingPong.mPerFrameDelay, (std::vector<int32_t>{7, 5, 5, 5, 5, 9}));
    EXPECT_EQ(pingPong.mTotalAnimTime, 36);

    const Dudi::AnimInfo& loop = manager.Image("IMAGE_FLAG").mAnimInfo;
    EXPECT_EQ(loop.mAnimType, Dudi::ANIM_LOOP);
    // An explicit framemap replaces the default frame order.
    EXPECT_EQ(loop.mFrameMap, (std::vector<int32_t>{2, 1, 0}));
    // In perframedelay "2,0,4" the zero delay is raised to 1, which makes the total 2 + 1 + 4 = 7.
    EXPECT_EQ(loop.mPerFrameDelay, (std::vector<int32_t>{2, 1, 4}));
    EXPECT_EQ(loop.mTotalAnimTime, 7);

    const auto& still = manager.Image("IMAGE_STILL");
    // rows="0" stays 0 and the non-numeric cols="x" reads as 0. With anim="none" the frame delay
    // stays 1 even though framedelay is 5.
    EXPECT_EQ(still.mRows, 0);
    EXPECT_EQ(still.mCols, 0);
    EXPECT_EQ(still.mAnimInfo.mAnimType, Dudi::ANIM_NONE);
    EXPECT_EQ(still.mAnimInfo.mFrameDelay, 1);

    // A "!program" path is kept without the default folder and marks the image as made by the
    // program. "!blank" is also kept unprefixed, but it is not marked.
    EXPECT_TRUE(manager.Image("IMAGE_PROG").mFromProgram);
    EXPECT_EQ(manager.Image("IMAGE_PROG").mPath, "!program");
    EXPECT_EQ(manager.Image("IMAGE_EMPTY").mPath, "!blank");
    EXPECT_FALSE(manager.Image("IMAGE_EMPTY").mFromProgram);

    const auto& splash = manager.Sound("SOUND_splash");
    // The trailing backslash of "sounds\" and of "SOUND_\" is dropped, giving "sounds/splash.ogg"
    // and the id "SOUND_splash".
    EXPECT_EQ(splash.mPath, "sounds/splash.ogg");
    EXPECT_DOUBLE_EQ(splash.mVolume, 0.25);
    EXPECT_EQ(splash.mPanning, -300);
    EXPECT_EQ(splash.mSoundId, -1);
    const auto& bubble = manager.Sound("SOUND_BUBBLE");
    // A non-numeric volume reads as -1 and a non-numeric pan reads as 0.
    EXPECT_DOUBLE_EQ(bubble.mVolume, -1);
    EXPECT_EQ(bubble.mPanning, 0);

    // A system font keeps its face name; its id is the prefix and the whole "!sys:" path.
    const auto& arial = manager.Font("FONT_!sys:Arial");
    EXPECT_TRUE(arial.mSysFont);
    // The "!sys:" marker is stripped from the stored path, leaving only the face name with no
    // default folder.
    EXPECT_EQ(arial.mPath, "Arial");
    EXPECT_EQ(arial.mSize, 14);
    EXPECT_TRUE(arial.mBold && arial.mItalic && arial.mUnderline && arial.mShadow);
    const auto& hud = manager.Font("FONT_HUD");
    EXPECT_FALSE(hud.mSysFont);
    EXPECT_EQ(hud.mPath, "fonts/hud.txt");
    // The font's image attribute is taken as written, without the default folder being added a
    // second time.
    EXPECT_EQ(hud.mImagePath, "fonts/hud.png");
    EXPECT_EQ(hud.mTags, "big, bold");
    // A "!ref:" path is kept whole and gets no default folder.
    EXPECT_EQ(manager.Font("FONT_COPY").mPath, "!ref:FONT_HUD");
    EXPECT_EQ(manager.Font("FONT_DESC").mPath, "fonts/desc.txt");

    // Sections whose ids differ only in case fill one group, in manifest order.
    EXPECT_EQ(manager.mResGroupMap.size(), 1u);
    EXPECT_EQ(manager.GroupIds("menu"),
              (std::vector<std::string>{"IMAGE_crab", "IMAGE_SHIP", "IMAGE_FLAG", "IMAGE_STILL",
                                        "IMAGE_PROG", "IMAGE_EMPTY", "SOUND_splash", "SOUND_BUBBLE",
                                        "FONT_!sys:Arial", "FONT_HUD", "FONT_DESC", "FONT_COPY"}));
    // Each record keeps its own section's id with its original case, although the group key
    // ignores case.
    EXPECT_EQ(manager.Font("FONT_HUD").mResGroup, "MENU");
}

TEST_F(ManifestTest, IdsAreCaseSensitiveAndEachTypeHasItsOwn)
{
    // Image ids "Crab" and "crab" are distinct, and the sound and font tables may each reuse
    // "Crab" on their own.
    const std::string path = Write("ids.xml", R"(<ResourceManifest><Resources id="G">
<Image id="Crab" path="a.png"/><Image id="crab" path="b.png"/>
<Sound id="Crab" path="c.wav"/><Font id="Crab" path="d.txt"/>
</Resources></ResourceManifest>)");
    Manager manager(nullptr);
    ASSERT_TRUE(manager.ParseResourcesFile(path)) << manager.GetErrorText();
    EXPECT_EQ(manager.mImageMap.size(), 2u);
    EXPECT_EQ(manager.Sound("Crab").mPath, "c.wav");
    EXPECT_EQ(manager.Font("Crab").mPath, "d.txt");
}

TEST_F(ManifestTest, NoBitsFollowsTheDrawingPathWhenAsked)
{
    const std::string path = Write("bits.xml", R"(<ResourceManifest><Resources id="G">
<Image id="A" path="a.png" nobits3d=""/><Image id="B" path="b.png" nobits2d=""/>
</Resources></ResourceManifest>)");
    // nobits3d purges bits only when hardware 3D is reported, and nobits2d only when it is not.
    for (const bool is3D : {false, true})
    {
        App3D app(is3D);
        Manager manager(&app);
        ASSERT_TRUE(manager.ParseResourcesFile(path)) << manager.GetErrorText();
        EXPECT_EQ(manager.Image("A").mPurgeBits, is3D);
        EXPECT_EQ(manager.Image("B").mPurgeBits, !is3D);
    }
}

TEST_F(ManifestTest, DefaultsCarryOverIntoTheNextManifest)
{
    // The first file's SetDefaults path already ends in '/', and the join does not double it.
    const std::string first = Write("first.xml", R"(<ResourceManifest><Resources id="A">
<SetDefaults path="pics/" idprefix="P_"/><Image path="x.png"/>
</Resources></ResourceManifest>)");
    const std::string second = Write("second.xml", R"(<ResourceManifest>
<Resources id="B"><Image path="y.png"/></Resources></ResourceManifest>)");
    Manager manager(nullptr);
    ASSERT_TRUE(manager.ParseResourcesFile(first)) << manager.GetErrorText();
    ASSERT_TRUE(manager.ParseResourcesFile(second)) << manager.GetErrorText();
    // SetDefaults state lasts inside the manager across ParseResourcesFile calls, so the second
    // file's image takes the first file's prefix and folder.
    EXPECT_EQ(manager.Image("P_y").mPath, "pics/y.png");
    // The section "B" is looked up by its lower-case name.
    EXPECT_EQ(manager.GroupIds("b"), std::vector<std::string>{"P_y"});
}

TEST_F(ManifestTest, AnimationNumbersAreHeldToSizesWhoseTotalFits)
{
    // A asks for 2147483647 rows and a frame delay beyond 32 bits; B asks for two frames of
    // INT32_MAX each, whose sum would overflow.
    const std::string path = Write("anim.xml", R"(<ResourceManifest><Resources id="G">
<Image id="A" path="a.png" rows="2147483647" anim="pingpong" framedelay="99999999999"/>
<Image id="B" path="b.png" anim="once" perframedelay="2147483647,2147483647"/>
</Resources></ResourceManifest>)");
    Manager manager(nullptr);
    ASSERT_TRUE(manager.ParseResourcesFile(path)) << manager.GetErrorText();
    EXPECT_EQ(manager.Image("A").mRows, 2147483647);
    const Dudi::AnimInfo& big = manager.Image("A").mAnimInfo;
    // The cel count is held at 4096, and ping-pong then gives 2 * 4096 - 2 = 8190 frames.
    EXPECT_EQ(big.mNumCels, 2 * 4096 - 2);
    EXPECT_GT(big.mTotalAnimTime, 0);
    // Computing the product in 64 bits shows that frames times delay equals the stored total with
    // no wrap, so the delay has been held small enough to fit.
    EXPECT_EQ(int64_t(big.mTotalAnimTime), int64_t(big.mNumCels) * big.mFrameDelay);
    EXPECT_GT(manager.Image("B").mAnimInfo.mTotalAnimTime, 0);
}

struct FailureCase
{
    const char* name;
    std::string manifest;
    std::string message; // before the location
    int line;            // 0: no location
    // Images already in the map when the error stopped the parse; they are not removed.
    size_t imagesRegistered = 0;
};

class ManifestFailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P(ManifestFailureTest, KeepsTheFirstErrorWithItsLineAndFile)
{
    TempFolder folder;
    const FailureCase& c = GetParam();
    const std::string path = folder.Write("bad.xml", c.manifest);
    Manager manager(nullptr);
    EXPECT_FALSE(manager.ParseResourcesFile(path));
    EXPECT_TRUE(manager.HadError());
    // The location suffix is added only for errors that carry a line.
    const std::string location =
        c.line > 0 ? " on Line " + std::to_string(c.line) + " in File '" + path + "'" : "";
    EXPECT_EQ(manager.GetErrorText(), c.message + location);
    EXPECT_EQ(manager.mImageMap.size(), c.imagesRegistered);
}

const std::string kHead = "<ResourceManifest>\n<Resources id=\"G\">\n";

INSTANTIATE_TEST_SUITE_P(
    Failures, ManifestFailureTest,
    testing::Values(
        FailureCase{"EmptyFile", "", "Expecting ResourceManifest tag", 1},
        FailureCase{"OnlyAComment", "<!-- nothing -->\n", "Expecting ResourceManifest tag", 2},
        FailureCase{"WrongRoot", "<Manifest>\n</Manifest>", "Expecting ResourceManifest tag", 1},
        FailureCase{"SectionOutsideResources", "<ResourceManifest>\n<Images/>",
                    "Invalid Section 'Images'", 2},
        FailureCase{"TextOutsideSections", "<ResourceManifest>\nhello<x/>",
                    "Element Not Expected 'hello'", 2},
        FailureCase{"SectionWithoutId", "<ResourceManifest>\n<Resources>", "No id specified.", 2},
        FailureCase{"UnknownChild", kHead + "<Music path=\"a.ogg\"/>", "Invalid Section 'Music'",
                    3},
        FailureCase{"TextInSection", kHead + "stray<Image path=\"a.png\"/>",
                    "Element Not Expected 'stray'", 3},
        FailureCase{"ChildInsideResource", kHead + "<Image path=\"a.png\">\n<x/></Image>",
                    "Unexpected element found.", 4, 1},
        FailureCase{"TextInsideResource", kHead + "<Image path=\"a.png\">x</Image>",
                    "Unexpected element found.", 3, 1},
        FailureCase{"MissingPath", kHead + "<Image id=\"A\"/>", "No path specified.", 3},
        FailureCase{"EmptyPath", kHead + "<Sound path=\"\"/>", "No path specified.", 3},
        FailureCase{"SameIdTwice", kHead + "<Image path=\"a.png\"/>\n\n<Image path=\"x/a.jpg\"/>",
                    "Resource already defined.", 5, 1},
        FailureCase{"BadAnimation", kHead + "<Image path=\"a.png\" anim=\"bounce\"/>",
                    "Invalid animation type.", 3, 1},
        FailureCase{"SysFontWithoutSize", kHead + "<Font path=\"!sys:Arial\"/>",
                    "SysFont needs point size", 3},
        FailureCase{"SysFontOfSizeZero", kHead + "<Font path=\"!sys:Arial\" size=\"0\"/>",
                    "SysFont needs point size", 3},
        FailureCase{"BrokenXml", kHead + "<Image path=\"a.png\"/>\n<Image path=\"b.png\"",
                    "Unexpected End of File", 4, 1},
        FailureCase{"MismatchedEnd", kHead + "<Image path=\"a.png\"></Sound>",
                    "End 'Sound' Doesn't Match Start 'Image'", 3, 1},
        FailureCase{"CutOffInsideASection", kHead + "<Image path=\"a.png\"/>",
                    "Unexpected End of File", 3, 1},
        FailureCase{"CutOffAfterASection",
                    "<ResourceManifest>\n<Resources id=\"G\"><Image path=\"a.png\"/></Resources>",
                    "Unexpected End of File", 2, 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Manifest, MissingFileIsReportedWithoutALocation)
{
    Manager manager(nullptr);
    EXPECT_FALSE(manager.ParseResourcesFile("no/such/manifest.xml"));
    // A file that cannot be opened is reported by path alone, with no line.
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: no/such/manifest.xml");
}

TEST(Manifest, OnlyTheFirstErrorIsKept)
{
    TempFolder folder;
    Manager manager(nullptr);
    EXPECT_FALSE(manager.ParseResourcesFile("missing.xml"));
    const std::string path = folder.Write("bad.xml", "<Wrong/>");
    // This second parse also fails, but the error text stays that of the first failure.
    EXPECT_FALSE(manager.ParseResourcesFile(path));
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: missing.xml");
}

TEST(ParseIntList, ReadsCommaSeparatedIntegers)
{
    // An empty text gives a single 0. A trailing comma adds a 0. Spaces around numbers are
    // skipped, a non-numeric item reads as 0, trailing junk after digits is ignored ("9z" gives
    // 9), and a value too large clamps to INT32_MAX.
    const std::vector<std::pair<std::wstring, std::vector<int32_t>>> cases = {
        {L"1,2,3", {1, 2, 3}},
        {L"", {0}},
        {L"4,", {4, 0}},
        {L" 7 , -8,x,9z", {7, -8, 0, 9}},
        {L"99999999999", {INT32_MAX}}};
    for (const auto& [text, expected] : cases)
    {
        // Starting with 42 shows that the list is replaced rather than appended to.
        std::vector<int32_t> list = {42};
        Dudi::ParseIntList(text, list);
        EXPECT_EQ(list, expected) << Dudi::WStringToString(text);
    }
}

} // namespace
