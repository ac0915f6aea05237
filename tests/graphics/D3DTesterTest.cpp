/*
 * Runs D3DTester against SpoilingDevice, a software device whose read-backs can be altered, and
 * checks the verdict it reaches and keeps in the settings store. The fixture makes a headless 1024
 * by 768 display, works in a temporary folder holding a card list file that accepts the software
 * renderer, and clears any stored verdict. Run builds a fresh tester whose factory counts each
 * device it makes and hands it the current format mask and spoiler, then tests the display. The
 * next Run reads the verdict stored by the last one, so the order of Runs within a test matters.
 */
#include "graphics/D3DTester.h"

#include "DisplayTestSupport.h"

#include "platform/files/SettingsStore.h"
#include "platform/video/Device3D.h"
#include "platform/video/DisplayDevice.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace
{

using displaytest::Desktop;
using Dudi::D3DTester;

// A software device whose read-back can be spoiled.
class SpoilingDevice : public platform::Device3D
{
public:
    // A fixed 100 by 100 software device.
    SpoilingDevice() : mInner(platform::CreateSoftwareDevice3D(100, 100, 0)) {}

    platform::DeviceInfo3D Info() const override
    {
        platform::DeviceInfo3D info = mInner->Info();
        info.textureFormats &= mFormats;
        return info;
    }
    platform::HResult CreateTexture(int width, int height, unsigned format, bool target,
                                    std::shared_ptr<platform::Texture3D>& out) override
    {
        return mInner->CreateTexture(width, height, format, target, out);
    }
    platform::HResult WriteTexture(platform::Texture3D& t, const void* texels, int pitch) override
    {
        return mInner->WriteTexture(t, texels, pitch);
    }
    platform::HResult ReadTexture(platform::Texture3D& t, void* texels, int pitch) override
    {
        return mInner->ReadTexture(t, texels, pitch);
    }
    platform::HResult SetRenderTarget(platform::Texture3D* target) override
    {
        return mInner->SetRenderTarget(target);
    }
    platform::HResult Clear(uint32_t argb) override { return mInner->Clear(argb); }
    platform::HResult DrawTriangles(platform::Texture3D* texture, bool linear,
                                    platform::Blend3D blend, const platform::Vertex3D* vertices,
                                    int count, const int* indices, int indexCount) override
    {
        mLastBlend = blend;
        return mInner->DrawTriangles(texture, linear, blend, vertices, count, indices, indexCount);
    }
    platform::HResult DrawLineStrip(platform::Blend3D blend, const platform::Vertex3D* vertices,
                                    int count) override
    {
        return mInner->DrawLineStrip(blend, vertices, count);
    }
    platform::HResult ReadPixels(const platform::Rect& area, uint32_t* argb, int pitch) override
    {
        // The spoiler sees the pixels after the real read, so it overwrites what the device drew;
        // mReads counts from 1.
        const platform::HResult result = mInner->ReadPixels(area, argb, pitch);
        ++mReads;
        if (mSpoil)
            mSpoil(mReads, argb);
        return result;
    }

    std::unique_ptr<platform::Device3D> mInner;
    unsigned mFormats = ~0u;
    platform::Blend3D mLastBlend = platform::Blend3D::Alpha;
    int mReads = 0;
    // Given the number of the read-back (1 to 5: the five patterns) and its pixels.
    std::function<void(int, uint32_t*)> mSpoil;
};

class SettingsOwner : public displaytest::TestOwner
{
public:
    // The tester's settings go to mStore, which the tests read and clear directly.
    platform::SettingsStore* SettingsKey() override { return &mStore; }
    bool IsPlayingDemo() override { return mPlayingDemo; }

    platform::SettingsStore mStore{"Quillbrook\\TesterTest"};
    bool mPlayingDemo = false;
};

class D3DTesterTest : public testing::Test
{
protected:
    D3DTesterTest()
        : mHost(Desktop(platform::PixelFormat::Xrgb8888(), 1024, 768)), mFolder(mTemp.Path())
    {
        EXPECT_EQ(platform::DisplayDevice::Create(mHost, mDisplay), platform::DisplayResult::Ok);
        // The software renderer is a card the list accepts.
        std::ofstream(mTemp.Path() + "/vhw.dat") << "  \nSDL software\n";
        // The store's key is the same in every test, so a verdict left by an earlier test is
        // cleared.
        ForgetVerdict();
    }

    void ForgetVerdict()
    {
        // Deletes the six values under Test3D that the tests treat as the stored verdict, so the
        // next Run tests from scratch.
        for (const char* name :
             {"Version", "MinVidMemory", "RecVidMemory", "DisplayGUID", "FailureReason", "Warning"})
            mOwner.mStore.Delete("Test3D", name);
    }

    // Runs a test whose devices are made by the spoiler's rules.
    D3DTester& Run(unsigned minMemory = 6, unsigned recMemory = 14)
    {
        // The tester is replaced on each Run, so a reference returned by an earlier Run must be
        // read before the next one.
        mTester = std::make_unique<D3DTester>(
            mOwner,
            [this](const platform::Window*, int, int)
            {
                // Counting devices tells a cached verdict, which makes none, from a fresh test.
                ++mDevicesMade;
                auto device = std::make_unique<SpoilingDevice>();
                device->mFormats = mFormats;
                device->mSpoil = mSpoil;
                return device;
            },
            mIdentify);
        // Minimum and recommended video memory; a change in either makes the stored record not
        // match.
        mTester->SetVidMemoryConstraints(minMemory, recMemory);
        mTester->TestD3D(mDisplay.get(), nullptr);
        return *mTester;
    }

    platform::HeadlessDisplayHost mHost;
    std::shared_ptr<platform::DisplayDevice> mDisplay;
    testing_support::TempFolder mTemp;
    testing_support::ScopedWorkingFolder mFolder;
    SettingsOwner mOwner;
    std::unique_ptr<D3DTester> mTester;
    unsigned mFormats = ~0u;
    std::function<void(int, uint32_t*)> mSpoil;
    int mDevicesMade = 0;
    // Names the adapter; null: the platform's naming of the software renderer.
    D3DTester::AdapterIdentifier mIdentify;
};

// An adapter as an OpenGL driver names it.
platform::DeviceInfo3D Adapter(const std::string& vendor, const std::string& renderer,
                               const std::string& version)
{
    platform::DeviceInfo3D adapter;
    adapter.renderer = "opengl";
    adapter.vendor = vendor;
    adapter.description = renderer;
    adapter.driverVersion = version;
    // Each character of vendor, renderer and version is folded into one of 16 bytes in turn (byte
    // * 31 + character), so the adapter id depends on all three strings.
    const std::string identity = vendor + renderer + version;
    for (size_t i = 0; i < identity.size(); ++i)
        adapter.adapterId[i % 16] = uint8_t(adapter.adapterId[i % 16] * 31 + uint8_t(identity[i]));
    return adapter;
}

TEST_F(D3DTesterTest, TheSoftwareRendererPassesAndTheVerdictIsKept)
{
    const D3DTester& first = Run();
    EXPECT_EQ(first.mFailureReason, "");
    EXPECT_EQ(first.mWarning, "");
    EXPECT_TRUE(first.mNewVerdict);
    // The last pattern: stripes moved two columns left, white in the odd columns.
    EXPECT_EQ(first.mCapture.mBits[0], 0xFF000000u);
    EXPECT_EQ(first.mCapture.mBits[61], 0xFFFFFFFFu);
    EXPECT_EQ(first.mCapture.mBits[62], 0xFF000000u) << "nothing right of the tile";
    EXPECT_EQ(first.mDevice, nullptr) << "nothing is kept after the test";

    // The same machine again: the cached verdict stands, and no device is made for it.
    const D3DTester& second = Run();
    // One device over two Runs: the second used the verdict the first stored.
    EXPECT_EQ(mDevicesMade, 1);
    EXPECT_EQ(second.mFailureReason, "");
    EXPECT_FALSE(second.mNewVerdict);

    // New memory requirements make the record not match.
    EXPECT_TRUE(Run(6, 15).mNewVerdict);
}

TEST_F(D3DTesterTest, ANewDriverIsTestedAgain)
{
    // mIdentify replaces the platform's naming, so the adapter can change between Runs.
    mIdentify = [](const platform::Window*)
    { return Adapter("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 Mesa 22.3.6"); };
    EXPECT_TRUE(Run().mNewVerdict);
    EXPECT_FALSE(Run().mNewVerdict);
    EXPECT_EQ(mDevicesMade, 1);

    mIdentify = [](const platform::Window*)
    { return Adapter("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 Mesa 23.0.4"); };
    // Only the driver version differs, yet the verdict is new and a second device is made.
    const D3DTester& updated = Run();
    EXPECT_TRUE(updated.mNewVerdict);
    EXPECT_EQ(updated.mFailureReason, "");
    EXPECT_EQ(mDevicesMade, 2);
}

TEST_F(D3DTesterTest, AnAdapterMissingFromTheListsPassesByItsDriversYear)
{
    // Without the card list the adapter is judged by the year DriverYear reads from its version.
    std::remove((mTemp.Path() + "/vhw.dat").c_str());
    mIdentify = [](const platform::Window*)
    {
        return Adapter("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)",
                       "4.5 (Compatibility Profile) Mesa 22.3.6");
    };
    const D3DTester& recent = Run();
    EXPECT_EQ(recent.mDriverYear, 2022);
    EXPECT_EQ(recent.mWarning, "");
    EXPECT_EQ(recent.mFailureReason, "");

    // A driver of 2001 and a name the rule does not know.
    mIdentify = [](const platform::Window*)
    { return Adapter("Tungsten Graphics, Inc", "Mesa DRI Intel(R) 845G", "1.3 Mesa 4.0.4"); };
    // An old driver with a name the rule does not accept passes with a warning naming vendor and
    // description.
    const D3DTester& old = Run();
    EXPECT_EQ(old.mDriverYear, 2001);
    EXPECT_EQ(old.mWarning,
              "Unsupported video card: Tungsten Graphics, Inc Mesa DRI Intel(R) 845G");
}

struct DriverYearCase
{
    const char* name;
    const char* renderer;
    const char* version;
    int year;
};

class DriverYearTest : public testing::TestWithParam<DriverYearCase>
{
};

TEST_P(DriverYearTest, ComesFromTheVersionsTheDriverReports)
{
    platform::DeviceInfo3D adapter = Adapter("Vendor", "Renderer", GetParam().version);
    // Adapter sets renderer to opengl; each case sets its own, as the rule reads the renderer as
    // well as the version.
    adapter.renderer = GetParam().renderer;
    EXPECT_EQ(D3DTester::DriverYear(adapter), GetParam().year);
}

// Versions the rule does not recognise, and numbers too large to be a version, give 0.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DriverYearTest,
    testing::Values(
        // Mesa counts the year in its version from 17.0 on.
        DriverYearCase{"Llvmpipe", "opengl", "4.5 (Compatibility Profile) Mesa 22.3.6", 2022},
        DriverYearCase{"MesaWithDistributionSuffix", "opengl",
                       "4.6 (Compatibility Profile) Mesa 23.2.1-1ubuntu3.1~22.04.2", 2023},
        DriverYearCase{"OpenGLESMesa", "opengles2", "OpenGL ES 3.2 Mesa 22.3.6", 2022},
        // Before, by its major version, which is newer than the OpenGL it implements.
        DriverYearCase{"OldMesa", "opengl", "2.1 Mesa 7.10.2", 2007},
        DriverYearCase{"MesaBeforeTwoThousandTwo", "opengl", "1.3 Mesa 4.0.4", 2001},
        // Other drivers: the year of the OpenGL version they implement.
        DriverYearCase{"Nvidia", "opengl", "4.6.0 NVIDIA 535.113.01", 2017},
        DriverYearCase{"AmdProprietary", "opengl", "4.6.14756 Compatibility Profile Context", 2017},
        DriverYearCase{"OpenGL14", "opengl", "1.4.0 Vendor build", 2002},
        DriverYearCase{"OpenGL11", "opengl", "1.1.0", 1997},
        DriverYearCase{"OpenGLESCommonProfile", "opengles", "OpenGL ES-CM 1.1", 2004},
        // No driver of its own: SDL's software renderer names SDL.
        DriverYearCase{"SoftwareRenderer", "software", "SDL 2.26.5", 0},
        DriverYearCase{"Nothing", "opengl", "", 0},
        DriverYearCase{"NumbersNoVersionHas", "opengl", "99999999999.5 Mesa 12345678901.0", 0}),
    displaytest::CaseName());

struct SpoilCase
{
    const char* name;
    int pattern; // 1 alpha, 2 additive, 3 alpha-add, 4 modulate, 5 clip
    // Index of the read-back pixel the spoiler overwrites with value.
    int pixel;
    uint32_t value;
    const char* failure;
    const char* warning;
};

class D3DTesterSpoilTest : public D3DTesterTest, public testing::WithParamInterface<SpoilCase>
{
};

TEST_P(D3DTesterSpoilTest, AWrongPatternGivesItsVerdict)
{
    const SpoilCase& c = GetParam();
    // Spoils one pixel of only the read-back numbered c.pattern.
    mSpoil = [c](int read, uint32_t* argb)
    {
        if (read == c.pattern)
            argb[c.pixel] = c.value;
    };
    const D3DTester& tester = Run();
    EXPECT_EQ(tester.mFailureReason, c.failure);
    EXPECT_EQ(tester.mWarning, c.warning);
    EXPECT_TRUE(tester.mNewVerdict);
}

// A wrong colour fails with its pattern's reason, while a small change in pattern 1 or a moved
// pixel in pattern 5 only warns.
INSTANTIATE_TEST_SUITE_P(
    Patterns, D3DTesterSpoilTest,
    testing::Values(
        SpoilCase{"AlphaWrong", 1, 5, 0xFF00FF00, "Alpha blend Not Supported", ""},
        SpoilCase{"AdditiveWrong", 2, 101, 0xFFFFFFFF, "Additive blend not supported.", ""},
        SpoilCase{"AlphaAddWrong", 3, 0, 0xFF000000, "AlphaAdd blend not supported.", ""},
        SpoilCase{"ModulateWrong", 4, 909, 0xFF0000FF, "AlphaModulated blend not supported.", ""},
        // Within the tolerance, only not the same everywhere.
        SpoilCase{"AlphaNotUniform", 1, 7, 0xFF80007F, "", "Alpha blend test not uniform."},
        SpoilCase{"ClipShifted", 5, 2, 0xFFFFFFFF, "", "Clip problem detected."}),
    displaytest::CaseName());

TEST_F(D3DTesterTest, TooLittleVideoMemoryFailsAndLowMemoryWarns)
{
    // 64 MB of display memory and a 3 MB desktop.
    const D3DTester& failed = Run(68, 80);
    EXPECT_EQ(failed.mFailureReason, "Not enough video memory.");
    EXPECT_TRUE(failed.mNewVerdict) << "no record held a failure before";
    EXPECT_EQ(mDevicesMade, 0) << "the adapter and the memory are known without a device";

    // Recommending 68 with a minimum of 6 passes but warns.
    const D3DTester& low = Run(6, 68);
    EXPECT_EQ(low.mFailureReason, "");
    EXPECT_EQ(low.mWarning, "Low video memory.");
}

TEST_F(D3DTesterTest, ACachedFailureIsTestedAgain)
{
    mSpoil = [](int read, uint32_t* argb)
    {
        if (read == 2)
            argb[0] = 0;
    };
    // Pattern 2 is spoiled, so the failure is stored.
    EXPECT_EQ(Run().mFailureReason, "Additive blend not supported.");
    mSpoil = nullptr;
    // Without the spoiler the stored failure does not stand: the machine is tested again and
    // passes, and the verdict is not new since the record was of this machine.
    const D3DTester& again = Run();
    EXPECT_EQ(again.mFailureReason, "");
    EXPECT_FALSE(again.mNewVerdict) << "the record was of this machine";
    platform::SettingsValue stored;
    ASSERT_TRUE(mOwner.mStore.Read("Test3D", "FailureReason", stored));
    // After the pass, FailureReason holds a single zero byte.
    EXPECT_EQ(stored.bytes, std::string(1, '\0'));
}

TEST_F(D3DTesterTest, CardListsAndTextureFormats)
{
    // With vhwb.dat naming the software renderer the tester warns of an unsupported card, though
    // vhw.dat still lists it.
    std::ofstream(mTemp.Path() + "/vhwb.dat") << "software\n";
    ForgetVerdict();
    EXPECT_EQ(Run().mWarning, "Unsupported video card: SDL software renderer");
    std::remove((mTemp.Path() + "/vhwb.dat").c_str());
    std::remove((mTemp.Path() + "/vhw.dat").c_str());

    // A tester without a device factory, used only to ask IsSupportedCard once both list files are
    // gone.
    D3DTester bare(mOwner, nullptr);
    // Without either list file the first two names are accepted and the third is not.
    EXPECT_TRUE(bare.IsSupportedCard("Mobility RADEON 9000"));
    EXPECT_TRUE(bare.IsSupportedCard("ATI Technologies"));
    EXPECT_FALSE(bare.IsSupportedCard("Intel Corporation 82845G"));

    ForgetVerdict();
    mFormats = platform::TextureFormat::Argb4444;
    // With only A4R4G4B4 the tester passes with mTexture8888 false; with only R5G6B5 it fails.
    const D3DTester& sixteen = Run();
    EXPECT_EQ(sixteen.mFailureReason, "");
    EXPECT_FALSE(sixteen.mTexture8888);
    ForgetVerdict();
    mFormats = platform::TextureFormat::Rgb565;
    EXPECT_EQ(Run().mFailureReason, "A4R4G4B4 and A8R8G8B8 texture formats not supported.");
}

TEST_F(D3DTesterTest, ADemoPlaybackTestsNothing)
{
    mOwner.mPlayingDemo = true;
    const D3DTester& tester = Run();
    // During demo playback no device is made, no Version is stored and the verdict is not new.
    EXPECT_EQ(mDevicesMade, 0);
    platform::SettingsValue stored;
    EXPECT_FALSE(mOwner.mStore.Read("Test3D", "Version", stored));
    EXPECT_FALSE(tester.mNewVerdict);
}

} // namespace
