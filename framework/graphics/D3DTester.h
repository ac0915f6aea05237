// The 3-D capability test: whether this machine may draw through the 3-D device. It
// checks the display memory, names the adapter and its driver, matches the adapter
// against two card lists, draws five patterns (four blend settings and a clipped tile)
// off screen, reads them back and compares them with the colours they should have. The
// verdict is a failure reason (empty: 3-D works), a warning (empty: 3-D is recommended)
// and whether the verdict is new; it is kept in the settings key "Test3D", so that a
// machine that passed is not tested again until its adapter, driver or the memory
// requirements change.
#pragma once

#include "graphics/D3DInterface.h"
#include "platform/video/Device3D.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class DisplayDevice;
class SettingsStore;
class Texture3D;
class Window;
} // namespace platform

namespace Dudi
{

class DisplayOwner;

// Pixels of a test pattern or a read-back: 0xAARRGGBB, row after row.
class D3DTestImage
{
public:
    D3DTestImage() = default;
    // 64 x 64.
    explicit D3DTestImage(bool);

    void Create(int width, int height);
    void Free();
    void Fill(uint32_t color);
    // In each of rows rows from the top, the band's pixels from column first on.
    void FillColumns(int rows, int first, int band, uint32_t color);
    // Even columns opaque black, odd columns opaque white.
    void FillStripes();
    // Over the 10 x 10 pixels at the top left: how many lie farther than the tolerance
    // from color; true when all equal the top-left pixel exactly.
    bool CountDifferences(uint32_t color, int& count) const;
    // Over the 62 x 62 pixels at the top left, the pixels that are not white in odd
    // columns and black in even ones.
    int CountCheckerErrors() const;
    // From a read-back of the render target: alpha becomes opaque.
    void CopyFromArgb(const uint32_t* argb, int pitchPixels);

    std::vector<uint32_t> mBits;
    int mWidth = 0;
    int mHeight = 0;
};

// The sum of the squared differences of red, green and blue.
int ColorDistance(uint32_t a, uint32_t b);

class D3DTester
{
public:
    struct TestException : std::exception
    {
        explicit TestException(std::string message) : mMessage(std::move(message)) {}
        std::string mMessage;
    };

    // Names the adapter and its driver that the factory's device for the window would
    // draw with, without making one.
    using AdapterIdentifier = std::function<platform::DeviceInfo3D(const platform::Window*)>;

    // Without an identifier, the platform's names the adapter.
    D3DTester(DisplayOwner& owner, D3DInterface::DeviceFactory factory,
              AdapterIdentifier identify = nullptr);
    virtual ~D3DTester();

    void SetVidMemoryConstraints(unsigned minimum, unsigned recommended);
    // The whole test, or the verdict from the cache, leaving the verdict in the fields;
    // a demo being recorded keeps it, and one played back gives it instead.
    void TestD3D(platform::DisplayDevice* display, const platform::Window* window);

    bool RunTest(platform::DisplayDevice* display, const platform::Window* window);
    bool DoBlendTests();
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulate();
    bool TestClip();
    bool ReadCachedResult();
    void WriteCachedResult();
    bool IsSupportedCard(const std::string& description);
    // The calendar year the adapter's driver is at least from, by what it reports: the
    // OpenGL version it implements and Mesa's version; 0 when it says neither.
    static int DriverYear(const platform::DeviceInfo3D& adapter);
    static bool MatchCardList(FILE* file, const std::string& description);
    void ReleaseObjects();

    bool SetFailureReason(const std::string& text);
    bool SetWarning(const std::string& text);
    // Throws TestException "DXError - what: name" for a failed call.
    static void DXError(const std::string& what, platform::HResult result);

    std::unique_ptr<platform::Device3D> mDevice;
    std::shared_ptr<platform::Texture3D> mTargetSurface;
    std::shared_ptr<platform::Texture3D> mTextureSurface1;
    std::shared_ptr<platform::Texture3D> mTextureSurface2;
    platform::SettingsStore* mCacheKey = nullptr;
    std::array<uint8_t, 16> mAdapterGuid{};
    std::string mDriverName;
    std::string mCardDescription;
    D3DTestImage mCapture;
    std::string mFailureReason;
    std::string mWarning;
    unsigned mMinVidMemory = 0;
    unsigned mRecVidMemory = 0;
    bool mWriteCache = false;
    bool mNewVerdict = false;
    int mDriverYear = 0;
    // The test textures hold A8R8G8B8 texels (else A4R4G4B4).
    bool mTexture8888 = false;

private:
    struct BlendCase;
    bool RunBlendTest(const BlendCase& test);
    void DrawTestImage(platform::Texture3D& texture, const D3DTestImage& image, int x, int y,
                       uint32_t diffuse, platform::Blend3D blend);
    void CopyPrimaryToTestImage();

    DisplayOwner& mOwner;
    D3DInterface::DeviceFactory mFactory;
    AdapterIdentifier mIdentify;
};

} // namespace Dudi
