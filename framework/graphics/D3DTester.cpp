/*
 * Decides whether the 3-D device can serve the display, and if not, why. TestD3D runs the test
 * unless a demo is playing, then exchanges the failure reason, warning and new-verdict flag with
 * the demo. RunTest checks video memory and trusts a cached pass when the version, memory limits
 * and adapter GUID all match. It then rates the card from lists or its driver's year and creates a
 * 100 x 100 render target and two 64 x 64 textures. The blend and clip tests draw patterns through
 * these and compare the pixels read back into mCapture; a failure reason fails the test, while a
 * warning lets it pass.
 */
#include "graphics/D3DTester.h"

#include "core/StringHelpers.h"
#include "graphics/DirectXErrors.h"
#include "graphics/DisplayOwner.h"
#include "platform/files/FileOpen.h"
#include "platform/files/SettingsStore.h"
#include "platform/video/Device3D.h"
#include "platform/video/DisplayDevice.h"
#include "platform/window/WinCodes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Dudi
{
namespace
{

// This settings group holds the cached verdict. The version is stored and compared, so a cache
// written under another version number is ignored and the test runs again.
constexpr const char* kCacheKey = "Test3D";
constexpr uint32_t kCacheVersion = 2;
// One 64 x 64 tile fits inside the 100 x 100 target.
constexpr int kTile = 64;
constexpr int kTargetSize = 100;
// The largest squared colour distance that still counts as a match; see ColorDistance.
constexpr int kTolerance = 768;
// ReadText refuses stored strings longer than this many bytes; kLineLimit is the line buffer used
// for the card lists.
constexpr size_t kTextLimit = 4096;
constexpr size_t kLineLimit = 4000;

// Packs the value little-endian: 2 becomes the bytes 02 00 00 00, which ReadDword reverses.
platform::SettingsValue Dword(uint32_t value)
{
    platform::SettingsValue out;
    out.type = platform::RegType::Dword;
    for (int i = 0; i < 4; ++i)
        out.bytes += char((value >> (8 * i)) & 0xFF);
    return out;
}

platform::SettingsValue Text(const std::string& text)
{
    platform::SettingsValue out;
    out.type = platform::RegType::Sz;
    // The stored string carries its terminating NUL. ReadText cuts at the first NUL, so a round
    // trip returns the text up to any NUL inside it.
    out.bytes = text + '\0';
    return out;
}

bool ReadDword(const platform::SettingsStore& key, const char* name, uint32_t& value)
{
    platform::SettingsValue read;
    // Anything other than exactly four bytes counts as missing, which makes the cached verdict
    // unusable.
    if (!key.Read(kCacheKey, name, read) || read.bytes.size() != 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(read.bytes[size_t(i)])) << (8 * i);
    return true;
}

bool ReadText(const platform::SettingsStore& key, const char* name, std::string& text)
{
    platform::SettingsValue read;
    if (!key.Read(kCacheKey, name, read) || read.bytes.size() > kTextLimit)
        return false;
    // If there is no NUL at all, find returns npos and the whole value is kept.
    text = read.bytes.substr(0, read.bytes.find('\0'));
    return true;
}

} // namespace

// The flag is unused; every test image starts as a zeroed 64 x 64 tile.
D3DTestImage::D3DTestImage(bool)
{
    Create(kTile, kTile);
}

void D3DTestImage::Create(int width, int height)
{
    // Freeing first means a non-positive size leaves an empty image rather than the old pixels.
    Free();
    if (width <= 0 || height <= 0)
        return;
    mBits.assign(size_t(width) * size_t(height), 0);
    mWidth = width;
    mHeight = height;
}

void D3DTestImage::Free()
{
    mBits.clear();
    mWidth = 0;
    mHeight = 0;
}

void D3DTestImage::Fill(uint32_t color)
{
    FillColumns(mHeight, 0, mWidth, color);
}

void D3DTestImage::FillColumns(int rows, int first, int band, uint32_t color)
{
    // Rows and columns are clamped to the image, so a band partly or wholly outside it writes only
    // what overlaps.
    for (int y = 0; y < std::min(rows, mHeight); ++y)
        for (int x = std::max(first, 0); x < std::min(first + band, mWidth); ++x)
            mBits[size_t(y) * size_t(mWidth) + size_t(x)] = color;
}

void D3DTestImage::FillStripes()
{
    // Even columns are opaque black and odd columns opaque white. TestClip checks this parity
    // after drawing the pattern off the corner.
    for (int x = 0; x < mWidth; ++x)
        FillColumns(mHeight, x, 1, x % 2 ? 0xFFFFFFFF : 0xFF000000);
}

// Sums the squared differences of the blue, green and red bytes, ignoring alpha. With kTolerance
// at 768, every channel off by 16 (3 x 256) still matches, while a single channel off by 28 (784)
// does not.
int ColorDistance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// Looks only at the top-left 10 x 10 pixels. count receives how many are farther than kTolerance
// from color, and the result says whether all of them equal the first pixel bit for bit.
bool D3DTestImage::CountDifferences(uint32_t color, int& count) const
{
    count = 0;
    bool uniform = true;
    for (int y = 0; y < std::min(10, mHeight); ++y)
        for (int x = 0; x < std::min(10, mWidth); ++x)
        {
            const uint32_t pixel = mBits[size_t(y) * size_t(mWidth) + size_t(x)];
            if (ColorDistance(pixel, color) > kTolerance)
                ++count;
            uniform = uniform && pixel == mBits[0];
        }
    return uniform;
}

// Checks the 62 x 62 corner against the stripe pattern, with odd columns white. TestClip's tile,
// drawn at (-2, -2), covers exactly target rows and columns 0 to 61.
int D3DTestImage::CountCheckerErrors() const
{
    int errors = 0;
    for (int y = 0; y < std::min(62, mHeight); ++y)
        for (int x = 0; x < std::min(62, mWidth); ++x)
            if (ColorDistance(mBits[size_t(y) * size_t(mWidth) + size_t(x)], x % 2 ? 0xFFFFFF : 0) >
                kTolerance)
                ++errors;
    return errors;
}

// The pitch is in pixels. Alpha is forced opaque, so only colour affects the comparisons and the
// uniformity check.
void D3DTestImage::CopyFromArgb(const uint32_t* argb, int pitchPixels)
{
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            mBits[size_t(y) * size_t(mWidth) + size_t(x)] =
                argb[size_t(y) * size_t(pitchPixels) + size_t(x)] | 0xFF000000;
}

D3DTester::D3DTester(DisplayOwner& owner, D3DInterface::DeviceFactory factory,
                     AdapterIdentifier identify)
    : mOwner(owner), mFactory(std::move(factory)), mIdentify(std::move(identify))
{
    // Without an identifier, the platform's own device query names the adapter.
    if (!mIdentify)
        mIdentify = platform::IdentifyDevice3D;
}

D3DTester::~D3DTester()
{
    ReleaseObjects();
}

// The textures and the target are released before the device that created them. The cache key
// pointer is dropped as well, because RunTest fetches it again.
void D3DTester::ReleaseObjects()
{
    mTextureSurface2.reset();
    mTextureSurface1.reset();
    mTargetSurface.reset();
    mDevice.reset();
    mCacheKey = nullptr;
}

void D3DTester::SetVidMemoryConstraints(unsigned minimum, unsigned recommended)
{
    mMinVidMemory = minimum;
    mRecVidMemory = recommended;
}

// Returns false so a test can end with return SetFailureReason(...). SetWarning returns true,
// since a warning does not fail the test.
bool D3DTester::SetFailureReason(const std::string& text)
{
    mFailureReason = text;
    return false;
}

bool D3DTester::SetWarning(const std::string& text)
{
    mWarning = text;
    return true;
}

// Only negative results count as failures. They become a TestException, caught by RunTest,
// RunBlendTest or TestClip, whose message becomes the failure reason.
void D3DTester::DXError(const std::string& what, platform::HResult result)
{
    if (result < 0)
        throw TestException("DXError - " + what + ": " + GetDirectXErrorString(result));
}

void D3DTester::TestD3D(platform::DisplayDevice* display, const platform::Window* window)
{
    // A played demo takes the verdict it was recorded with, whatever this machine's is.
    if (!mOwner.IsPlayingDemo())
    {
        // RunTest sets mWriteCache once it is past the cache check and about to test. A true
        // result means the device and textures exist for the blend tests, whose outcome ends up in
        // the failure reason and warning.
        mWriteCache = false;
        if (RunTest(display, window))
        {
            DoBlendTests();
        }
        else if (!mWriteCache)
        {
            // Reached when RunTest stopped early (no display, or too little memory) or trusted a
            // cached pass. The verdict counts as new only if no failure reason is stored yet, and
            // it is written back either way.
            platform::SettingsValue stored;
            mNewVerdict = !(mCacheKey && mCacheKey->Read(kCacheKey, "FailureReason", stored));
            mWriteCache = true;
        }
        if (mWriteCache)
            WriteCachedResult();
        ReleaseObjects();
    }
    // These exchanges run on both paths and in the same order, so a played demo gets the reason,
    // warning and new-verdict flag it was recorded with.
    mOwner.DemoExchangeText(mFailureReason);
    mOwner.DemoExchangeText(mWarning);
    mOwner.DemoExchangeByte(mNewVerdict);
}

bool D3DTester::RunTest(platform::DisplayDevice* display, const platform::Window* window)
{
    // A rerun starts from nothing: old objects are released and the settings key is fetched again.
    // The key may be null, which turns the cache off.
    ReleaseObjects();
    mDriverYear = 0;
    mCacheKey = mOwner.SettingsKey();
    try
    {
        if (!display)
            return SetFailureReason("No DirectDrawCreateEx");

        // Named without a device, so that a machine whose verdict is kept makes none.
        const platform::DeviceInfo3D adapter = mIdentify(window);
        mDriverName = adapter.renderer;
        // Uses the vendor alone when the description is empty or repeats it; otherwise the vendor
        // and description are joined by a space.
        mCardDescription = adapter.vendor == adapter.description || adapter.description.empty()
                               ? adapter.vendor
                               : adapter.vendor + " " + adapter.description;
        mAdapterGuid = adapter.adapterId;

        std::string memoryWarning;
        uint64_t total = 0;
        uint64_t free = 0;
        const platform::HResult memory = display->GetAvailableVideoMemory(total, free);
        // A failed memory query only adds a warning and skips both the minimum and the recommended
        // checks.
        if (memory < 0)
        {
            memoryWarning = "GetAvailableVidMem failed: " + GetDirectXErrorString(memory);
        }
        else
        {
            // The desktop's own surface counts as display memory too.
            const platform::DesktopInfo desktop = display->Host().Desktop();
            // The desktop's bytes plus the reported total, shifted down to megabytes. For example,
            // 1920 x 1080 at 32 bits (8,294,400 bytes) plus 256 MiB gives 263.
            const uint64_t megabytes =
                (uint64_t(desktop.width) * uint64_t(desktop.format.bitCount / 8) *
                     uint64_t(desktop.height) +
                 total) >>
                20;
            if (megabytes < mMinVidMemory)
                return SetFailureReason("Not enough video memory.");
            if (megabytes < mRecVidMemory)
                memoryWarning = "Low video memory.";
        }
        SetWarning(memoryWarning);

        // A matching cached pass ends the test here without creating a device, and the false
        // result carries no failure reason. A cached failure, or no usable cache, falls through
        // and the test runs again.
        if (ReadCachedResult())
            return false;
        mWriteCache = true;
        // Any cached failure or warning just loaded is dropped, so the fresh test starts with only
        // the memory warning.
        mFailureReason.clear();
        mWarning = memoryWarning;

        mDriverYear = DriverYear(adapter);
        // An unlisted card only gets a warning; it is never failed for this.
        if (!IsSupportedCard(mCardDescription))
            SetWarning("Unsupported video card: " + mCardDescription);

        // A missing device goes through DXError like a failed call, so it ends in the catch below.
        mDevice = mFactory(window, kTargetSize, kTargetSize);
        if (!mDevice)
            DXError("CreateDevice", platform::DisplayResult::Generic);
        const platform::DeviceInfo3D info = mDevice->Info();
        DXError("CreateSurface (Primary)",
                mDevice->CreateTexture(kTargetSize, kTargetSize, platform::TextureFormat::Argb8888,
                                       true, mTargetSurface));
        mCapture.Create(kTargetSize, kTargetSize);

        // Without 8888 textures, 4444 is accepted with a warning; if both are missing, the test
        // fails.
        if (!(info.textureFormats & platform::TextureFormat::Argb8888))
        {
            SetWarning("A8R8G8B8 texture format not supported.");
            if (!(info.textureFormats & platform::TextureFormat::Argb4444))
                return SetFailureReason("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
        }
        mTexture8888 = (info.textureFormats & platform::TextureFormat::Argb8888) != 0;
        const unsigned format =
            mTexture8888 ? platform::TextureFormat::Argb8888 : platform::TextureFormat::Argb4444;
        // Both tiles use the chosen format, and DrawTestImage converts its pixels to match
        // mTexture8888.
        DXError("CreateSurface (TextureSurface1)",
                mDevice->CreateTexture(kTile, kTile, format, false, mTextureSurface1));
        DXError("CreateSurface (TextureSurfacd2)",
                mDevice->CreateTexture(kTile, kTile, format, false, mTextureSurface2));
        return true;
    }
    catch (const TestException& failure)
    {
        return SetFailureReason(failure.mMessage);
    }
}

// The cache counts only if the version, both memory constraints and the 16-byte adapter GUID all
// match and both texts read back; otherwise mNewVerdict stays true. Once the cache matches,
// mNewVerdict becomes false, and the result is true only for a cached pass.
bool D3DTester::ReadCachedResult()
{
    mNewVerdict = true;
    if (!mCacheKey)
        return false;
    uint32_t version = 0;
    uint32_t minimum = 0;
    uint32_t recommended = 0;
    platform::SettingsValue guid;
    std::string failure;
    std::string warning;
    if (!ReadDword(*mCacheKey, "Version", version) || version != kCacheVersion ||
        !ReadDword(*mCacheKey, "MinVidMemory", minimum) || minimum != mMinVidMemory ||
        !ReadDword(*mCacheKey, "RecVidMemory", recommended) || recommended != mRecVidMemory ||
        !mCacheKey->Read(kCacheKey, "DisplayGUID", guid) || guid.bytes.size() != 16 ||
        std::memcmp(guid.bytes.data(), mAdapterGuid.data(), 16) != 0 ||
        !ReadText(*mCacheKey, "FailureReason", failure) ||
        !ReadText(*mCacheKey, "Warning", warning))
        return false;
    mFailureReason = failure;
    mWarning = warning;
    mNewVerdict = false;
    return mFailureReason.empty();
}

// Writes the six values that ReadCachedResult checks. Without a settings key, nothing is kept.
void D3DTester::WriteCachedResult()
{
    if (!mCacheKey)
        return;
    platform::SettingsValue guid;
    guid.type = platform::RegType::Binary;
    guid.bytes.assign(reinterpret_cast<const char*>(mAdapterGuid.data()), mAdapterGuid.size());
    mCacheKey->Write(kCacheKey, "Version", Dword(kCacheVersion));
    mCacheKey->Write(kCacheKey, "MinVidMemory", Dword(mMinVidMemory));
    mCacheKey->Write(kCacheKey, "RecVidMemory", Dword(mRecVidMemory));
    mCacheKey->Write(kCacheKey, "DisplayGUID", guid);
    mCacheKey->Write(kCacheKey, "FailureReason", Text(mFailureReason));
    mCacheKey->Write(kCacheKey, "Warning", Text(mWarning));
}

// Each trimmed line is a fragment searched for, case-insensitively, inside the description, and
// blank lines never match. A line longer than the buffer is read in pieces, each tested on its
// own.
bool D3DTester::MatchCardList(FILE* file, const std::string& description)
{
    char line[kLineLimit];
    while (std::fgets(line, sizeof(line), file))
    {
        const std::string fragment = Trim(line);
        if (!fragment.empty() && StrFindNoCase(description.c_str(), fragment.c_str()) >= 0)
            return true;
    }
    return false;
}

bool D3DTester::IsSupportedCard(const std::string& description)
{
    const auto matches = [&description](const char* name, bool& opened)
    {
        FILE* file = platform::OpenFile(name, "r");
        opened = file != nullptr;
        if (!file)
            return false;
        const bool match = MatchCardList(file, description);
        std::fclose(file);
        return match;
    };
    bool opened = false;
    // A match in vhwb.dat rules the card out. Otherwise, if vhw.dat opens, its match alone
    // decides.
    if (matches("vhwb.dat", opened))
        return false;
    const bool accepted = matches("vhw.dat", opened);
    // opened now refers only to vhw.dat, so when vhw.dat is absent the checks below decide, even
    // if vhwb.dat was read.
    if (opened)
        return accepted;
    // With no list to decide, a driver dated 2002 or later, or a description naming one of these
    // makers, is accepted.
    if (mDriverYear >= 2002)
        return true;
    for (const char* maker : {"nvidia", "radeon", "ati "})
        if (StrFindNoCase(description.c_str(), maker) >= 0)
            return true;
    return false;
}

namespace
{
// A version as a number that orders like it: major x 100 + minor.
struct VersionYear
{
    int version;
    int year;
};

// When each OpenGL version came out: a driver that implements one is no older.
constexpr VersionYear kOpenGLYears[] = {
    {100, 1992}, {101, 1997}, {102, 1998}, {103, 2001}, {104, 2002}, {105, 2003}, {200, 2004},
    {201, 2006}, {300, 2008}, {301, 2009}, {302, 2009}, {303, 2010}, {400, 2010}, {401, 2010},
    {402, 2011}, {403, 2012}, {404, 2013}, {405, 2014}, {406, 2017}};
constexpr VersionYear kOpenGLESYears[] = {
    {100, 2003}, {101, 2004}, {200, 2007}, {300, 2012}, {301, 2014}, {302, 2015}};
// Mesa's major versions before they counted the year (from 17.0 on, in 2017).
constexpr VersionYear kMesaYears[] = {{100, 1995}, {200, 1996}, {300, 1998},  {400, 2001},
                                      {500, 2002}, {600, 2004}, {700, 2007},  {800, 2012},
                                      {900, 2012}, {1000, 2013}, {1100, 2015}, {1200, 2016},
                                      {1300, 2016}};
constexpr int kMesaYearNumbering = 17;

// The year of the latest entry not newer than the version; 0 before the first.
template <size_t N>
int YearOf(const VersionYear (&table)[N], int major, int minor)
{
    // Scans the whole table and keeps the last entry at or below the version; since the tables
    // ascend, that is the newest. OpenGL 3.3 looks up 303 and gives 2010, while 0.9 gives 0.
    int year = 0;
    for (const VersionYear& entry : table)
        if (entry.version <= major * 100 + minor)
            year = entry.year;
    return year;
}

// "major.minor" at the start of text; false when it does not begin so, or with numbers
// no version has.
bool ReadVersion(const char* text, int& major, int& minor)
{
    char* end = nullptr;
    const long first = std::strtol(text, &end, 10);
    // Needs digits, a dot, then a digit: "4.6.0 NVIDIA" gives 4 and 6, while "4" alone or "4.x"
    // fails. Requiring a digit after the dot also keeps the minor non-negative.
    if (end == text || end[0] != '.' || end[1] < '0' || end[1] > '9')
        return false;
    const long second = std::strtol(end + 1, nullptr, 10);
    // The bounds keep major x 100 + minor from overlapping; a minor of 100 or more would read as a
    // later major.
    if (first < 0 || first >= 1000 || second >= 100)
        return false;
    major = int(first);
    minor = int(second);
    return true;
}
} // namespace

int D3DTester::DriverYear(const platform::DeviceInfo3D& adapter)
{
    const std::string& version = adapter.driverVersion;
    int year = 0;
    int major = 0;
    int minor = 0;
    // "4.6.0 NVIDIA 535.54.03", "OpenGL ES 3.2 Mesa 22.3.6", "OpenGL ES-CM 1.1 ...".
    const std::string es = "OpenGL ES";
    // ES strings take their version from the first digit after the prefix, so "OpenGL ES-CM 1.1"
    // gives 101 and 2004. Other strings must begin with the version.
    if (version.compare(0, es.size(), es) == 0)
    {
        const size_t digits = version.find_first_of("0123456789", es.size());
        if (digits != std::string::npos && ReadVersion(version.c_str() + digits, major, minor))
            year = YearOf(kOpenGLESYears, major, minor);
    }
    else if (ReadVersion(version.c_str(), major, minor))
    {
        year = YearOf(kOpenGLYears, major, minor);
    }
    const size_t mesa = version.find("Mesa ");
    // A Mesa version can only raise the year. "OpenGL ES 3.2 Mesa 22.3.6" gives 2015 from ES but
    // 2022 from Mesa, and the later one wins; Mesa 10.x looks up 1000 and gives 2013.
    if (mesa != std::string::npos && ReadVersion(version.c_str() + mesa + 5, major, minor))
        year = std::max(year, major >= kMesaYearNumbering ? 2000 + major
                                                          : YearOf(kMesaYears, major, 0));
    return year;
}

// One blend check. The first fill is drawn with its diffuse, then the second fill over it, both
// using blend. The top-left corner must match expected within tolerance (otherwise failure) and be
// uniform (otherwise warning).
struct D3DTester::BlendCase
{
    platform::Blend3D blend;
    uint32_t firstFill;
    uint32_t firstDiffuse;
    uint32_t secondFill;
    uint32_t secondDiffuse;
    uint32_t expected;
    const char* failure;
    const char* warning;
};

bool D3DTester::DoBlendTests()
{
    // Stops at the first failed test. A warning returns true, so later tests still run, and a
    // later warning replaces an earlier one.
    return TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulate() &&
           TestClip();
}

// The device offers source-alpha blending onto the destination (alpha) or added to it;
// opaque patterns make the second the same as adding source and destination outright.
bool D3DTester::TestAlphaBlend()
{
    // Half-alpha red over opaque blue must give about half of each, 0x7F007F.
    return RunBlendTest({platform::Blend3D::Alpha, 0xFF0000FF, 0xFFFFFFFF, 0x80FF0000, 0xFFFFFFFF,
                         0x7F007F, "Alpha blend Not Supported", "Alpha blend test not uniform."});
}

bool D3DTester::TestAdditiveBlend()
{
    // Opaque 0x404040 added twice gives 0x808080.
    return RunBlendTest({platform::Blend3D::Additive, 0xFF404040, 0xFFFFFFFF, 0xFF404040,
                         0xFFFFFFFF, 0x808080, "Additive blend not supported.",
                         "Additive blend test not uniform."});
}

bool D3DTester::TestAlphaAddBlend()
{
    // The second fill, 0x808080 at half alpha, adds about 0x40 per channel to the first fill's
    // 0x404040, again giving 0x808080.
    return RunBlendTest({platform::Blend3D::Additive, 0xFF404040, 0xFFFFFFFF, 0x80808080,
                         0xFFFFFFFF, 0x808080, "AlphaAdd blend not supported.",
                         "AlphaAdd blend test not uniform."});
}

bool D3DTester::TestAlphaModulate()
{
    // Here the half alpha comes from the diffuse colour instead of the texels, so the result must
    // match the plain alpha-blend case.
    return RunBlendTest({platform::Blend3D::Alpha, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0x80FFFFFF,
                         0x7F007F, "AlphaModulated blend not supported.",
                         "AlphaModulated blend test not uniform."});
}

bool D3DTester::RunBlendTest(const BlendCase& test)
{
    try
    {
        // Draws into the test target cleared to opaque black. Both fills go through the same
        // texture, which is rewritten before the second draw.
        DXError("", mDevice->SetRenderTarget(mTargetSurface.get()));
        DXError("Clear", mDevice->Clear(0xFF000000));
        D3DTestImage image(true);
        image.Fill(test.firstFill);
        DrawTestImage(*mTextureSurface1, image, 0, 0, test.firstDiffuse, test.blend);
        image.Fill(test.secondFill);
        DrawTestImage(*mTextureSurface1, image, 0, 0, test.secondDiffuse, test.blend);
        CopyPrimaryToTestImage();
    }
    catch (const TestException& failure)
    {
        // Only the failure path unsets the render target; a passing run leaves it set until
        // ReleaseObjects.
        mDevice->SetRenderTarget(nullptr);
        return SetFailureReason(failure.mMessage);
    }
    int count = 0;
    const bool uniform = mCapture.CountDifferences(test.expected, count);
    // Any pixel outside tolerance fails outright; exact equality only matters for the weaker
    // uniformity warning.
    if (count > 0)
        return SetFailureReason(test.failure);
    if (!uniform)
        return SetWarning(test.warning);
    return true;
}

bool D3DTester::TestClip()
{
    try
    {
        DXError("", mDevice->SetRenderTarget(mTargetSurface.get()));
        DXError("Clear", mDevice->Clear(0xFF000000));
        D3DTestImage image(true);
        image.FillStripes();
        // Drawing two pixels up and to the left clips the tile on two edges. Losing two columns
        // keeps the stripes' parity, which CountCheckerErrors relies on.
        DrawTestImage(*mTextureSurface1, image, -2, -2, 0xFFFFFFFF, platform::Blend3D::Alpha);
        CopyPrimaryToTestImage();
    }
    catch (const TestException& failure)
    {
        mDevice->SetRenderTarget(nullptr);
        return SetFailureReason(failure.mMessage);
    }
    if (mCapture.CountCheckerErrors() > 0)
        return SetWarning("Clip problem detected.");
    return true;
}

void D3DTester::DrawTestImage(platform::Texture3D& texture, const D3DTestImage& image, int x, int y,
                              uint32_t diffuse, platform::Blend3D blend)
{
    // One tile-sized staging buffer is reused for every tile; an image larger than 64 pixels is
    // drawn in 64 x 64 pieces at their offsets.
    std::vector<uint32_t> texels(size_t(kTile) * kTile);
    for (int row = 0; row < image.mHeight; row += kTile)
    {
        for (int col = 0; col < image.mWidth; col += kTile)
        {
            const int width = std::min(kTile, image.mWidth - col);
            const int height = std::min(kTile, image.mHeight - row);
            // Cleared each time, so the part of an edge tile that lies outside the image is
            // transparent black.
            std::fill(texels.begin(), texels.end(), 0u);
            for (int ty = 0; ty < height; ++ty)
                for (int tx = 0; tx < width; ++tx)
                {
                    const uint32_t c =
                        image.mBits[size_t(row + ty) * size_t(image.mWidth) + size_t(col + tx)];
                    // For 4444, each channel keeps its top four bits: 0x80FF0000 becomes 0x8F00.
                    texels[size_t(ty) * kTile + size_t(tx)] =
                        mTexture8888 ? c
                                     : (c >> 16 & 0xF000) | (c >> 12 & 0x0F00) | (c >> 8 & 0x00F0) |
                                           (c >> 4 & 0x000F);
                }
            if (!mTexture8888)
            {
                // 16-bit texels, packed in place.
                auto* packed = reinterpret_cast<uint16_t*>(texels.data());
                // Runs front to back, so each 16-bit write lands on bytes of a texel that has
                // already been read.
                for (size_t i = 0; i < texels.size(); ++i)
                    packed[i] = uint16_t(texels[i]);
            }
            // The pitch is the row size in bytes: 256 for 8888 and 128 for 4444.
            DXError("Lock Texture",
                    mDevice->WriteTexture(texture, texels.data(), kTile * (mTexture8888 ? 4 : 2)));
            // Stepping back half a pixel puts the quad on pixel edges, as FillRect does. The
            // texture coordinates span the whole tile, including any zero padding.
            const float left = float(x + col) - 0.5f;
            const float top = float(y + row) - 0.5f;
            const platform::Vertex3D strip[4] = {
                {left, top, diffuse, 0, 0},
                {left, top + kTile, diffuse, 0, 1},
                {left + kTile, top, diffuse, 1, 0},
                {left + kTile, top + kTile, diffuse, 1, 1},
            };
            DXError("DrawPrimitive", mDevice->DrawTriangles(&texture, false, blend, strip, 4,
                                                            platform::QuadIndices(strip, true), 6));
        }
    }
}

void D3DTester::CopyPrimaryToTestImage()
{
    // Reads the full 100 x 100 target, 400 bytes a row, into mCapture, where the checks examine
    // it.
    std::vector<uint32_t> argb(size_t(kTargetSize) * kTargetSize);
    DXError("CopyPrimary Lock", mDevice->ReadPixels(platform::Rect{0, 0, kTargetSize, kTargetSize},
                                                    argb.data(), kTargetSize * 4));
    mCapture.CopyFromArgb(argb.data(), kTargetSize);
}

} // namespace Dudi
