// The font that draws text from images. It shares one FontData with every copy of
// itself and adds what belongs to one font object: a point size, a scale and a set of
// tags, which choose the layers that take part. Each chosen layer is prepared for
// drawing (its glyphs scaled into an image of their own when the point size or scale
// asks for it), and a string is drawn by sorting one glyph per layer per character into
// order buckets and drawing the buckets from the lowest order up.
#pragma once

#include "graphics/Font.h"
#include "core/Rect.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class FontData;
class FontHost;
class FontLayer;
class Image;
struct LayerScale;

// One chosen layer as prepared for one font.
class ActiveFontLayer
{
public:
    using RectBlock = std::array<Rect, 256>;

    ActiveFontLayer() = default;
    // A scaled image of the other layer is copied: each layer owns its own.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    ~ActiveFontLayer();

    // The source rectangle of the character in mScaledImage; empty for a character the
    // layer does not have.
    const Rect& GetRect(uint32_t c) const;

    FontLayer* mBaseFontLayer = nullptr;
    Image* mScaledImage = nullptr;
    bool mOwnsImage = false;
    // Block c >> 8, entry c & 0xff; a block exists where the base layer has records.
    std::array<std::unique_ptr<RectBlock>, 256> mScaledCharImageRects;
};

class ImageFont : public Font
{
public:
    // A font from a descriptor file, at the descriptor's default point size.
    ImageFont(FontHost* app, const std::string& descriptorPath);
    // A legacy font from an image (which stays the caller's) and a widths file.
    ImageFont(Image* image, const std::string& widthsPath);
    // Shares the font data; the active layers are copied when they are current.
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const std::wstring& text) override;
    int CharWidth(wchar_t c) override;
    // The widest advance over the active layers of c after previous (0 for the first
    // character), with spacing and kerning; never negative.
    int CharWidthKerned(wchar_t c, wchar_t previous) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect& clipRect) override;
    void DrawStringF(Graphics* g, float x, float y, const std::wstring& text, const Color& color,
                     const Rect& clipRect) override;
    Font* Duplicate() const override;

    virtual void BuildActiveLayers();
    // Draws the text with its baseline at y. rects (when given) receives the box of each
    // glyph drawn, width the distance the pen moved.
    virtual void DrawStringWithRects(Graphics* g, int x, int y, const std::wstring& text,
                                     const Color& color, const Rect& clipRect,
                                     std::list<Rect>* rects, int* width);
    virtual void DrawStringWithRectsF(Graphics* g, float x, float y, const std::wstring& text,
                                      const Color& color, const Rect& clipRect,
                                      std::list<Rect>* rects, int* width);
    // Both take effect at once: the layers and metrics are rebuilt.
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() const { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize() const;
    // Tags are compared upper-cased; a change takes effect at the next Prepare.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    // The define's value written out, empty when there is none.
    virtual std::wstring GetDefine(const std::string& name);
    // Rebuilds the active layers and metrics when something changed them.
    virtual void Prepare();

    FontData* mFontData;
    int32_t mPointSize = 0;
    std::vector<std::wstring> mTagVector;
    bool mActiveListValid = false;
    std::list<ActiveFontLayer> mActiveLayerList;
    double mScale = 1.0;

private:
    // After loading: the font data's default point size, with its layers built.
    void StartAtDefaultSize();
    // Codes below 256 go through the font data's character map.
    uint32_t MapChar(wchar_t c) const;
    LayerScale ScaleOf(const FontLayer& layer) const;
    void UseLayerImage(const FontLayer& layer, ActiveFontLayer& active);
    // Draws the layer's glyphs, scaled, side by side into an image of the active layer's own.
    void MakeScaledImage(const FontLayer& layer, const LayerScale& scale, ActiveFontLayer& active);
    // The drawing of both forms; Position is int or float.
    template <typename Position>
    void DrawGlyphs(Graphics* g, Position x, Position y, const std::wstring& text,
                    const Color& color, std::list<Rect>* rects, int* width);
};

} // namespace Dudi
