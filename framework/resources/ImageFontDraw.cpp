// Drawing image fonts. One glyph record per active layer per character is collected into
// 256 order buckets and the buckets are drawn from the lowest order up, so that outlines
// and shadows of every character lie under the glyphs of all of them. The records come
// from one fixed pool that every image font shares, so a draw holds the process-wide
// image-font lock from start to end and allocates nothing per glyph.
#include "core/CritSect.h"
#include "core/CritSectLock.h"
#include "graphics/Graphics.h"
#include "resources/FontData.h"
#include "resources/ImageFont.h"
#include "resources/ImageFontScale.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace Dudi
{

namespace
{

// A glyph queued for drawing; mNext chains the records of one order bucket in the order they were
// added.
struct GlyphRecord
{
    Image* mImage = nullptr;
    float mX = 0;
    float mY = 0;
    Rect mSrcRect;
    // -1 keeps whatever draw mode the graphics already has (see the draw loop below).
    int32_t mDrawMode = -1;
    Color mColor;
    GlyphRecord* mNext = nullptr;
};

// At most this many glyphs are queued per draw; once the pool is full, no further layers of any
// character are queued.
constexpr size_t kGlyphPoolSize = 4096;
// A glyph's bucket is its record order plus its layer's base order plus 128, clamped to 0..255.
constexpr size_t kOrderBuckets = 256;

// Shared by every image font; mLock serialises draws because the pool and bucket lists are reused
// by each one.
struct DrawStorage
{
    CritSect mLock;
    std::array<GlyphRecord, kGlyphPoolSize> mPool;
    // Heads and tails per bucket: appending at the tail keeps text order within a bucket, so later
    // characters overlap earlier ones of the same order.
    std::array<GlyphRecord*, kOrderBuckets> mHeads{};
    std::array<GlyphRecord*, kOrderBuckets> mTails{};
    size_t mUsed = 0;
};

DrawStorage& Storage()
{
    // A function-local static, built on first use; its construction is thread-safe in C++11.
    static DrawStorage storage;
    return storage;
}

// The layer's colour applied to the text's: multiplied, then added, within 0..255.
int32_t Channel(int32_t multiplier, int32_t text, int32_t addend)
{
    // E.g. multiplier 128, text 255, addend 10 gives 128 * 255 / 255 + 10 = 138; a negative addend
    // can push below 0, hence the clamp.
    const int64_t value = int64_t(multiplier) * text / 255 + addend;
    return int32_t(std::clamp<int64_t>(value, 0, 255));
}

int32_t Saturate(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Pen arithmetic: whole pixels in the int form; in the float form positions stay floats
// and the pen keeps whole pixels once it has moved.
int32_t ToPen(int64_t value)
{
    return Saturate(value);
}

int32_t ToPen(float value)
{
    // Truncates toward whole pixels, saturating instead of overflowing.
    return Fixed::TruncSaturated(value);
}

} // namespace

template <typename Position>
void ImageFont::DrawGlyphs(Graphics* g, Position x, Position y, const std::wstring& text,
                           const Color& color, std::list<Rect>* rects, int* width)
{
    using Wide = std::conditional_t<std::is_same_v<Position, float>, float, int64_t>;
    DrawStorage& storage = Storage();
    CritSectLock lock(storage.mLock);
    // Cleared on every call, because the chains of the previous draw are still linked.
    storage.mHeads.fill(nullptr);
    storage.mTails.fill(nullptr);
    storage.mUsed = 0;
    if (rects)
        rects->clear();
    // Font data that is not initialized draws nothing and reports width 0 (rects was already
    // cleared).
    if (!mFontData->mInitialized)
    {
        if (width)
            *width = 0;
        return;
    }

    // Must run before mActiveLayerList is read, since a tag, size or scale change rebuilds it.
    Prepare();
    const bool colorize = g->GetColorizeImages();
    // Colorizing lets SetColor tint each glyph; the caller's setting is restored at the end.
    g->SetColorizeImages(true);

    Wide pen = x;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const uint32_t c = MapChar(text[i]);
        // 0 marks the last character, which gets no spacing or kerning.
        const uint32_t next = i + 1 < text.size() ? MapChar(text[i + 1]) : 0;
        // nextPen starts at the whole-pixel pen, so a character that no layer advances still moves
        // the pen onto a whole pixel.
        Wide nextPen = ToPen(pen);
        for (const ActiveFontLayer& active : mActiveLayerList)
        {
            if (storage.mUsed == kGlyphPoolSize)
                break;
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData& record = layer.GetCharData(c);
            const LayerScale scale = ScaleOf(layer);
            // Spacing plus the kerning pair of c and the next character, per layer.
            const int64_t kerning =
                next != 0 ? int64_t(layer.mSpacing) + record.GetKerning(next) : 0;
            Wide glyphX;
            Wide glyphY;
            int64_t advance;
            int64_t extra;
            if (scale.IsOne())
            {
                // With scale one the offsets are used directly and the ascent lifts the glyph so
                // that y is the baseline.
                glyphX = pen + Wide(int64_t(record.mOffset.mX) + layer.mOffset.mX);
                glyphY =
                    Wide(y) + Wide(int64_t(record.mOffset.mY) - layer.mAscent + layer.mOffset.mY);
                advance = record.mWidth;
                extra = kerning;
            }
            else
            {
                // Ascent minus offsets is scaled as one value; e.g. scale 1.5, ascent 20, record
                // offset 2: 18 * 1.5 = 27, so glyphY = y - 27.
                glyphX = pen + Wide(scale(int64_t(record.mOffset.mX) + layer.mOffset.mX));
                glyphY = Wide(y) -
                         Wide(scale(int64_t(layer.mAscent) - record.mOffset.mY - layer.mOffset.mY));
                advance = scale(record.mWidth);
                // Spacing and kerning are scaled together and truncated: spacing 1, kerning 0 at
                // scale 1.5 gives 1.
                extra = next != 0 ? scale(kerning) : 0;
            }

            GlyphRecord& glyph = storage.mPool[storage.mUsed++];
            glyph.mImage = active.mScaledImage;
            glyph.mX = float(glyphX);
            glyph.mY = float(glyphY);
            glyph.mSrcRect = active.GetRect(c);
            glyph.mDrawMode = layer.mDrawMode;
            glyph.mColor =
                Color(Channel(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                      Channel(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                      Channel(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                      Channel(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
            glyph.mNext = nullptr;
            // E.g. record order -1 with base order 0 gives bucket 127, drawn before bucket 128.
            const int64_t order = int64_t(record.mOrder) + layer.mBaseOrder + 128;
            const size_t bucket = size_t(std::clamp<int64_t>(order, 0, kOrderBuckets - 1));
            if (storage.mTails[bucket])
                storage.mTails[bucket]->mNext = &glyph;
            else
                storage.mHeads[bucket] = &glyph;
            storage.mTails[bucket] = &glyph;

            if (rects)
                rects->push_back(Rect(ToPen(glyphX), ToPen(glyphY), glyph.mSrcRect.mWidth,
                                      glyph.mSrcRect.mHeight));
            // The widest layer sets the pen: advances of 10 and 12 (an outline) move the pen by
            // 12.
            const Wide reach = pen + Wide(advance + extra);
            if (reach > nextPen)
                nextPen = ToPen(reach);
        }
        pen = nextPen;
    }
    if (width)
        *width = ToPen(pen - Wide(x));

    const Color textColor = g->GetColor();
    // Buckets go from order 0 up, so low-order layers such as shadows end up under every glyph.
    for (GlyphRecord* head : storage.mHeads)
    {
        for (GlyphRecord* glyph = head; glyph; glyph = glyph->mNext)
        {
            // The draw mode is saved and restored per glyph so that one layer's mode does not
            // reach the next glyph or the caller.
            const int drawMode = g->GetDrawMode();
            if (glyph->mDrawMode != -1)
                g->SetDrawMode(glyph->mDrawMode);
            g->SetColor(glyph->mColor);
            // A record without an image still set the pen and rects; it just draws nothing.
            if (glyph->mImage)
                g->DrawImagePart(glyph->mImage, ToPen(glyph->mX), ToPen(glyph->mY),
                                 glyph->mSrcRect);
            g->SetDrawMode(drawMode);
        }
    }
    g->SetColor(textColor);
    g->SetColorizeImages(colorize);
}

void ImageFont::DrawStringWithRects(Graphics* g, int x, int y, const std::wstring& text,
                                    const Color& color, const Rect& /*clipRect*/,
                                    std::list<Rect>* rects, int* width)
{
    DrawGlyphs<int64_t>(g, x, y, text, color, rects, width);
}

void ImageFont::DrawStringWithRectsF(Graphics* g, float x, float y, const std::wstring& text,
                                     const Color& color, const Rect& /*clipRect*/,
                                     std::list<Rect>* rects, int* width)
{
    DrawGlyphs<float>(g, x, y, text, color, rects, width);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const Rect& clipRect)
{
    DrawStringWithRects(g, x, y, text, color, clipRect, nullptr, nullptr);
}

void ImageFont::DrawStringF(Graphics* g, float x, float y, const std::wstring& text,
                            const Color& color, const Rect& clipRect)
{
    DrawStringWithRectsF(g, x, y, text, color, clipRect, nullptr, nullptr);
}

} // namespace Dudi
