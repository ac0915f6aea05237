// Loading a group's resources one at a time: images through the application's shared
// images with their alpha merged in and the manifest's options applied, sounds into
// slots of the application's sound manager, and system, image and copied fonts.
#include "ResourceManager.h"

#include "FontData.h"
#include "ImageFont.h"
#include "ImageLib.h"
#include "ResourceHost.h"
#include "SysFont.h"
#include "graphics/DDImage.h"
#include "graphics/TextureData.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace Dudi
{

namespace
{
// The image reader's colour for an image made only of an alpha image.
class AlphaColorScope
{
public:
    // The reader's global alpha colour is set for as long as the scope lives. The destructor puts
    // back 0xFFFFFF rather than the earlier value, and it does so even when the acquisition
    // throws.
    explicit AlphaColorScope(uint32_t color) { ImageLib::gAlphaColor = color; }
    ~AlphaColorScope() { ImageLib::gAlphaColor = 0xFFFFFF; }
    AlphaColorScope(const AlphaColorScope&) = delete;
    AlphaColorScope& operator=(const AlphaColorScope&) = delete;
};

// Tags of a font are separated by commas and white space.
std::vector<std::string> SplitTags(const std::string& text)
{
    std::vector<std::string> tags;
    size_t start = 0;
    // Consecutive separators give no empty tags, because of the stop > start test. For example,
    // "bold, shadow" gives "bold" and "shadow" with nothing for the gap between the comma and the
    // space.
    while (start < text.size())
    {
        const size_t end = text.find_first_of(", \r\n\t", start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            tags.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return tags;
}
} // namespace

void ResourceManager::StartLoadResources(const std::string& group)
{
    mError.clear();
    mHasFailed = false;
    mCurResGroup = group;
    // operator[] creates an empty list for a group no manifest declared. Loading that group
    // therefore ends on the first call, with no error.
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupPos = 0;
}

bool ResourceManager::LoadResources(const std::string& group)
{
    StartLoadResources(group);
    // The loop body is empty because each call does the work. The result tells a failure apart
    // from reaching the end, which LoadNextResource's false alone cannot.
    while (LoadNextResource())
    {
    }
    return !mHasFailed;
}

bool ResourceManager::LoadNextResource()
{
    if (mHasFailed || !mCurResGroupList)
        return false;
    while (mCurResGroupPos < mCurResGroupList->size())
    {
        // The position moves on before the load, so the record that failed is not looked at again.
        // After any failure, mHasFailed stops all loading until the group is started again.
        BaseRes* res = (*mCurResGroupList)[mCurResGroupPos++];
        if (res->mFromProgram)
            continue;
        // Records that are already loaded are passed over within the same call. One call therefore
        // loads at most one resource but may skip many, and it returns the loader's own answer.
        switch (res->mType)
        {
        case ResType_Image:
        {
            auto* image = static_cast<ImageRes*>(res);
            if (!image->mImage.GetImage())
                return DoLoadImage(image);
            break;
        }
        case ResType_Sound:
        {
            auto* sound = static_cast<SoundRes*>(res);
            if (sound->mSoundId == -1)
                return DoLoadSound(sound);
            break;
        }
        case ResType_Font:
        {
            auto* font = static_cast<FontRes*>(res);
            if (!font->mFont)
                return DoLoadFont(font);
            break;
        }
        }
    }
    return false;
}

bool ResourceManager::DoLoadImage(ImageRes* res)
{
    SharedImageRef ref;
    bool isNew = false;
    if (mApp)
    {
        AlphaColorScope alphaColor(res->mAlphaColor);
        ref = mApp->AcquireSharedImage(res->mPath, res->mVariant, &isNew);
    }
    // Without a host, the reference stays empty and the load fails here.
    DDImage* image = ref.GetDDImage();
    if (!image)
        return Fail("Failed to load image: " + res->mPath);

    // An image that another record or manager loaded has had its alpha merged already.
    if (isNew)
    {
        if (!res->mAlphaImage.empty() && !LoadAlphaImage(image, res))
            return false;
        if (!res->mAlphaGridImage.empty() && !LoadAlphaGridImage(image, res))
            return false;
    }

    image->CommitBits();
    // The reference is stored only after the alpha merges succeed. An image whose merge failed
    // stays unloaded for this record, and the next load of the group tries it again.
    res->mImage = ref;
    // These options are written onto the shared image itself. Every record that loads the same
    // file and variant sets them again, and the last one loaded decides.
    image->mPurgeBits = res->mPurgeBits;
    if (res->mDDSurface)
    {
        image->CommitBits();
        // When a DD surface is wanted, an image without alpha keeps no memory pixels.
        if (!image->mHasAlpha)
        {
            image->mWantDDSurface = true;
            image->mPurgeBits = true;
        }
    }
    if (res->mPalletize)
    {
        // An image that already has a surface only marks that it wants a palette. Any other image
        // is palletized now.
        if (image->mSurface)
            image->mWantPal = true;
        else
            image->Palletize();
    }
    if (res->mA4R4G4B4)
        image->mD3DFlags |= D3DIMAGEFLAG_USE_A4R4G4B4;
    if (res->mA8R8G8B8)
        image->mD3DFlags |= D3DIMAGEFLAG_USE_A8R8G8B8;
    if (res->mMinimizeSubdivisions)
        image->mD3DFlags |= D3DIMAGEFLAG_MINIMIZE_SUBDIVISIONS;
    if (res->mAnimInfo.mAnimType != ANIM_NONE)
        image->mAnimInfo = std::make_unique<AnimInfo>(res->mAnimInfo);
    // A manifest may write 0 cels; the image is then drawn as one.
    image->mNumRows = std::max(res->mRows, 1);
    image->mNumCols = std::max(res->mCols, 1);
    // Purging comes last, after every step above that works on the bits.
    if (image->mPurgeBits)
        image->PurgeBits();

    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::LoadAlphaImage(MemoryImage* image, ImageRes* res)
{
    // The alpha image is read by the same reader as the image, through the library's GetImage.
    const std::unique_ptr<ImageLib::Image> alpha = ImageLib::GetImage(res->mAlphaImage, true);
    if (!alpha)
        return Fail("Failed to load image: " + res->mAlphaImage);
    if (alpha->GetWidth() != image->mWidth || alpha->GetHeight() != image->mHeight)
        return Fail("AlphaImage size mismatch between " + res->mPath + " and " + res->mAlphaImage);
    uint32_t* bits = image->GetBits();
    const uint32_t* source = alpha->GetBits();
    if (!bits || !source)
        return Fail("Failed to load image: " + res->mAlphaImage);
    // The product is taken in size_t, so the pixel count of a large image cannot overflow 32-bit
    // int arithmetic.
    const size_t count = size_t(image->mWidth) * size_t(image->mHeight);
    // Only the low byte of each source pixel is kept, and it moves into the alpha byte. For
    // example, destination 0xFF336699 with source 0x00000080 becomes 0x80336699, so the colour is
    // unchanged.
    for (size_t i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFF) | ((source[i] & 0xFF) << 24);
    image->BitsChanged();
    return true;
}

bool ResourceManager::LoadAlphaGridImage(MemoryImage* image, ImageRes* res)
{
    const std::unique_ptr<ImageLib::Image> grid = ImageLib::GetImage(res->mAlphaGridImage, true);
    if (!grid)
        return Fail("Failed to load image: " + res->mAlphaGridImage);
    // Without a whole number of cels there is no cel size to match.
    const int32_t celWidth = res->mCols > 0 ? image->mWidth / res->mCols : 0;
    const int32_t celHeight = res->mRows > 0 ? image->mHeight / res->mRows : 0;
    if (celWidth == 0 || celHeight == 0 || grid->GetWidth() != celWidth ||
        grid->GetHeight() != celHeight)
        return Fail("GridAlphaImage size mismatch between " + res->mPath + " and " +
                    res->mAlphaGridImage);
    uint32_t* bits = image->GetBits();
    const uint32_t* source = grid->GetBits();
    if (!bits || !source)
        return Fail("Failed to load image: " + res->mAlphaGridImage);
    const size_t stride = size_t(image->mWidth);
    for (int32_t row = 0; row < res->mRows; ++row)
        for (int32_t col = 0; col < res->mCols; ++col)
            for (int32_t y = 0; y < celHeight; ++y)
            {
                // The cel at (row, col) starts row*celHeight pixel rows down and col*celWidth
                // pixels in. Row y of the single grid is copied into row y of every cel.
                uint32_t* to = bits + (size_t(row) * size_t(celHeight) + size_t(y)) * stride +
                               size_t(col) * size_t(celWidth);
                const uint32_t* from = source + size_t(y) * size_t(celWidth);
                for (int32_t x = 0; x < celWidth; ++x)
                    to[x] = (to[x] & 0x00FFFFFF) | ((from[x] & 0xFF) << 24);
            }
    image->BitsChanged();
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res)
{
    SoundManager* sounds = mApp ? mApp->GetSoundManager() : nullptr;
    // A missing host and a missing sound manager both give id -1, so both report running out of
    // ids.
    const int id = sounds ? sounds->GetFreeSoundId() : -1;
    if (id < 0)
        return Fail("Out of free sound ids");
    // A slot whose load fails is not recorded, so mSoundId stays -1 for this record.
    if (!sounds->LoadSound(id, res->mPath))
        return Fail("Failed to load sound: " + res->mPath);
    // Volume is set only when the manifest gave one, since it defaults to below 0. Pan is set only
    // when it is nonzero.
    if (res->mVolume >= 0)
        sounds->SetBaseVolume(id, res->mVolume);
    if (res->mPanning != 0)
        sounds->SetBasePan(id, res->mPanning);
    res->mSoundId = id;
    // The manager is remembered so that DeleteResource returns the slot to this manager even if
    // the host later answers another one.
    res->mSoundManager = sounds;
    ResourceLoadedHook(res);
    return true;
}

bool ResourceManager::DoLoadFont(FontRes* res)
{
    Font* font = nullptr;
    // Font kinds are tried in this order. First "!sys:", where parsing already stripped the prefix
    // so mPath is the face name. Then an "image" attribute, then a "!ref:" copy, and last a
    // descriptor read through the host.
    if (res->mSysFont)
    {
        auto* sysFont =
            new SysFont(res->mPath, res->mSize, res->mBold, res->mItalic, res->mUnderline);
        sysFont->mDrawShadow = res->mShadow;
        font = sysFont;
    }
    else if (!res->mImagePath.empty())
    {
        Image* image = mApp ? mApp->LoadImageFile(res->mImagePath, true) : nullptr;
        if (!image)
            return Fail("Failed to load image: " + res->mImagePath);
        // A load that fails the descriptor checks below deletes the font but leaves its image
        // here. A later retry frees that image before storing the new one.
        delete res->mFontImage;
        res->mFontImage = image;
        font = new ImageFont(image, res->mPath);
    }
    else if (res->mPath.compare(0, 5, "!ref:") == 0)
    {
        const std::string refId = res->mPath.substr(5);
        // GetFont answers only fonts that are already loaded. The referenced font must therefore
        // have loaded earlier, either earlier in this group's order or in another group.
        Font* original = GetFont(refId);
        if (!original)
            return Fail("Ref font not found: " + refId);
        font = original->Duplicate();
    }
    else
        font = new ImageFont(mApp, res->mPath);

    // These checks apply to every ImageFont, including copies of image fonts made from "!ref:". A
    // failing font is deleted before Fail, so the record stays unloaded.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font))
    {
        if (!imageFont->mFontData || !imageFont->mFontData->mInitialized)
        {
            delete font;
            return Fail("Failed to load font: " + res->mPath);
        }
        // A descriptor may be all Defines, but a font resource needs something to draw.
        if (imageFont->mFontData->mFontLayerList.empty())
        {
            delete font;
            return Fail("Failed to load font: " + res->mPath + " defines no font layer");
        }
        if (!res->mTags.empty())
        {
            for (const std::string& tag : SplitTags(res->mTags))
                imageFont->AddTag(tag);
            // Prepare runs once, after all the tags are added, and only when tags were given.
            imageFont->Prepare();
        }
    }

    res->mFont = font;
    ResourceLoadedHook(res);
    return true;
}

} // namespace Dudi
