// Image fonts: construction and copies, tags and point sizes, choosing and preparing the
// active layers, and measuring.
#include "resources/ImageFont.h"

#include "core/StringHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FontData.h"
#include "resources/ImageFontScale.h"

#include <algorithm>

namespace Dudi
{

namespace
{

// Exact matching, so callers compare tags in their upper-case form.
bool Contains(const std::vector<std::wstring>& list, const std::wstring& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Tags are compared upper case, so "bold" and "BOLD" name the same tag.
std::wstring TagText(const std::string& tag)
{
    return WStringToUpper(StringToWString(tag));
}

} // namespace

// An owned scaled image is duplicated so that each copy can delete its own; otherwise the pointer
// to the layer's image is shared. Rect blocks are cloned.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage),
      mOwnsImage(other.mOwnsImage)
{
    if (mOwnsImage && mScaledImage)
        mScaledImage = new MemoryImage(*static_cast<MemoryImage*>(other.mScaledImage));
    for (size_t block = 0; block < 256; ++block)
    {
        if (other.mScaledCharImageRects[block])
            mScaledCharImageRects[block] =
                std::make_unique<RectBlock>(*other.mScaledCharImageRects[block]);
    }
}

// Only a scaled image made by MakeScaledImage is deleted; a layer's own image is left to the
// layer.
ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mScaledImage;
}

// Characters beyond the known blocks get an empty rect.
const Rect& ActiveFontLayer::GetRect(uint32_t c) const
{
    static const Rect kNoRect;
    if (c > kMaxFontChar || !mScaledCharImageRects[c >> 8])
        return kNoRect;
    return (*mScaledCharImageRects[c >> 8])[c & 0xFF];
}

// Takes the first reference to the new data before loading. If the load fails, the data stays
// uninitialised and the font has no active layers, so every width is 0.
ImageFont::ImageFont(FontHost* app, const std::string& descriptorPath) : mFontData(new FontData)
{
    mFontData->Ref();
    mFontData->Load(app, descriptorPath);
    StartAtDefaultSize();
}

ImageFont::ImageFont(Image* image, const std::string& widthsPath) : mFontData(new FontData)
{
    mFontData->Ref();
    mFontData->LoadLegacyFont(image, widthsPath);
    StartAtDefaultSize();
}

void ImageFont::StartAtDefaultSize()
{
    mPointSize = mFontData->mDefaultPointSize;
    BuildActiveLayers();
    mActiveListValid = true;
}

// Shares the font data under one more reference. An invalid active list is not copied but left
// empty, for Prepare to rebuild.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize),
      mTagVector(other.mTagVector), mActiveListValid(other.mActiveListValid),
      mActiveLayerList(other.mActiveListValid ? other.mActiveLayerList
                                              : std::list<ActiveFontLayer>()),
      mScale(other.mScale)
{
    mFontData->Ref();
}

// Active layers hold pointers into the shared data's layers, so they are dropped before the
// reference is released.
ImageFont::~ImageFont()
{
    mActiveLayerList.clear();
    mFontData->DeRef();
}

Font* ImageFont::Duplicate() const
{
    return new ImageFont(*this);
}

// Only codes below 256 go through mCharMap, which carries the letter-case substitutions made when
// legacy fonts load.
uint32_t ImageFont::MapChar(wchar_t c) const
{
    const uint32_t code = uint32_t(c);
    return code < 256 ? mFontData->mCharMap[code] : code;
}

// A layer with point size 0 uses the font's scale alone. Otherwise the pair is the font's size
// times its scale and the layer's own size; for example, size 12 at scale 1 over a 24-point layer
// gives {12, 24}.
LayerScale ImageFont::ScaleOf(const FontLayer& layer) const
{
    if (layer.mPointSize == 0)
        return LayerScale{mScale, 1.0};
    return LayerScale{mPointSize * mScale, double(layer.mPointSize)};
}

// Keeps the previous list when the data never loaded. Layers are taken in data order: ascent and
// height take the largest scaled values, padding the smallest, and the line spacing offset the
// largest, with the first kept layer seeding padding and offset.
void ImageFont::BuildActiveLayers()
{
    if (!mFontData->mInitialized)
        return;
    mActiveLayerList.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;

    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList)
    {
        // Example: a layer with minimum 10 and maximum -1 is skipped at size 8 and kept at 14 or
        // any larger size.
        if (mPointSize < layer.mMinPointSize ||
            (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize))
            continue;
        // Every required tag must be on the font, and no tag on the font may appear among the
        // layer's excluded tags.
        const bool tagsMissing =
            std::any_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(),
                        [&](const std::wstring& tag) { return !Contains(mTagVector, tag); });
        const bool tagExcluded = std::any_of(mTagVector.begin(), mTagVector.end(),
                                             [&](const std::wstring& tag)
                                             { return Contains(layer.mExcludedTags, tag); });
        if (tagsMissing || tagExcluded)
            continue;

        mActiveLayerList.emplace_back();
        ActiveFontLayer& active = mActiveLayerList.back();
        active.mBaseFontLayer = &layer;
        // The layer's own image is used only when neither the scale nor the point size would
        // change it; any other case gets a resized copy.
        const bool unscaled =
            mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize);
        const LayerScale scale = unscaled ? LayerScale{1.0, 1.0} : ScaleOf(layer);
        if (unscaled)
            UseLayerImage(layer, active);
        else
            MakeScaledImage(layer, scale, active);

        const int32_t ascent = scale(layer.mAscent);
        const int32_t padding = scale(layer.mAscentPadding);
        const int32_t lineSpacingOffset = scale(layer.mLineSpacingOffset);
        mAscent = std::max(mAscent, ascent);
        mHeight = std::max(mHeight, scale(layer.mHeight));
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset =
            first ? lineSpacingOffset : std::max(mLineSpacingOffset, lineSpacingOffset);
        first = false;
    }
}

void ImageFont::UseLayerImage(const FontLayer& layer, ActiveFontLayer& active)
{
    active.mScaledImage = layer.mImage;
    for (size_t block = 0; block < 256; ++block)
    {
        if (!layer.mCharDataBlocks[block])
            continue;
        auto rects = std::make_unique<ActiveFontLayer::RectBlock>();
        for (size_t i = 0; i < 256; ++i)
            (*rects)[i] = (*layer.mCharDataBlocks[block])[i].mImageRect;
        active.mScaledCharImageRects[block] = std::move(rects);
    }
}

// Lays every scaled glyph in one row, in block and character order, summing widths in 64 bits; x
// positions past INT32_MAX are clamped. For example, glyphs 5 and 3 wide after scaling sit at x 0
// and 5 in an 8-pixel-wide image.
void ImageFont::MakeScaledImage(const FontLayer& layer, const LayerScale& scale,
                                ActiveFontLayer& active)
{
    // The glyphs side by side in one row, in character order.
    int64_t width = 0;
    int32_t height = 0;
    for (size_t block = 0; block < 256; ++block)
    {
        if (!layer.mCharDataBlocks[block])
            continue;
        auto rects = std::make_unique<ActiveFontLayer::RectBlock>();
        for (size_t i = 0; i < 256; ++i)
        {
            const Rect& source = (*layer.mCharDataBlocks[block])[i].mImageRect;
            const int32_t scaledWidth = std::max(0, scale(source.mWidth));
            const int32_t scaledHeight = std::max(0, scale(source.mHeight));
            (*rects)[i] =
                Rect(int32_t(std::min<int64_t>(width, INT32_MAX)), 0, scaledWidth, scaledHeight);
            width += scaledWidth;
            height = std::max(height, scaledHeight);
        }
        active.mScaledCharImageRects[block] = std::move(rects);
    }

    // Marked as owned before the size check, so the destructor frees the image even when it stays
    // empty.
    auto* image = new MemoryImage();
    active.mScaledImage = image;
    active.mOwnsImage = true;
    // A glyph row too large for an image leaves it empty, and its glyphs draw nothing.
    if (width > INT32_MAX || !MemoryImage::IsValidSize(int32_t(width), height))
        return;
    image->Create(int32_t(width), height);
    if (layer.mImage)
    {
        const Rect bounds(0, 0, layer.mImage->GetWidth(), layer.mImage->GetHeight());
        Graphics g(image);
        for (size_t block = 0; block < 256; ++block)
        {
            if (!layer.mCharDataBlocks[block])
                continue;
            for (size_t i = 0; i < 256; ++i)
            {
                const Rect& source = (*layer.mCharDataBlocks[block])[i].mImageRect;
                const Rect& dest = (*active.mScaledCharImageRects[block])[i];
                // A glyph is copied only when both rects are non-empty and the source lies wholly
                // inside the layer's image.
                if (dest.mWidth > 0 && dest.mHeight > 0 && source.mWidth > 0 &&
                    source.mHeight > 0 && bounds.Intersection(source) == source)
                    g.DrawImagePartStretched(layer.mImage, dest, source);
            }
        }
    }
    image->Palletize();
}

// Rebuilds lazily: tag changes only invalidate the list, and the next measurement rebuilds it.
void ImageFont::Prepare()
{
    if (mActiveListValid)
        return;
    BuildActiveLayers();
    mActiveListValid = true;
}

// Unlike tag changes, size and scale changes rebuild at once.
void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    mActiveListValid = false;
    Prepare();
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
    Prepare();
}

int ImageFont::GetDefaultPointSize() const
{
    return mFontData->mDefaultPointSize;
}

// A duplicate tag, compared upper case, is refused and leaves the active list valid.
bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    mTagVector.push_back(TagText(tag));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto found = std::find(mTagVector.begin(), mTagVector.end(), TagText(tag));
    if (found == mTagVector.end())
        return false;
    mTagVector.erase(found);
    mActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return Contains(mTagVector, TagText(tag));
}

// Returns an empty string when the font defines no such name.
std::wstring ImageFont::GetDefine(const std::string& name)
{
    const DataElement* value = mFontData->FindDefine(StringToWString(name));
    return value ? DescParserW::DataElementToString(*value) : std::wstring();
}

// Takes the widest result over all active layers, so the value is 0 when there are none, or when
// every layer's sum is negative. With a previous character, each layer adds its scaled spacing
// plus the previous record's kerning toward this one; both characters are mapped first.
int ImageFont::CharWidthKerned(wchar_t c, wchar_t previous)
{
    Prepare();
    const uint32_t code = MapChar(c);
    const uint32_t before = previous != 0 ? MapChar(previous) : 0;
    int32_t widest = 0;
    for (const ActiveFontLayer& active : mActiveLayerList)
    {
        const FontLayer& layer = *active.mBaseFontLayer;
        const LayerScale scale = ScaleOf(layer);
        const int64_t advance = scale(layer.GetCharData(code).mWidth);
        const int64_t extra =
            previous != 0
                ? scale(int64_t(layer.mSpacing) + layer.GetCharData(before).GetKerning(code))
                : 0;
        widest = std::max<int64_t>(widest, std::min<int64_t>(advance + extra, INT32_MAX));
    }
    return widest;
}

int ImageFont::CharWidth(wchar_t c)
{
    return CharWidthKerned(c, 0);
}

// Each character is kerned against the one before it; the total is summed in 64 bits and clamped
// to INT32_MAX.
int ImageFont::StringWidth(const std::wstring& text)
{
    int64_t width = 0;
    for (size_t i = 0; i < text.size(); ++i)
        width += CharWidthKerned(text[i], i > 0 ? text[i - 1] : 0);
    return int(std::min<int64_t>(width, INT32_MAX));
}

} // namespace Dudi
