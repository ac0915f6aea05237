// One layer of an image font: an image with one record per character (where its glyph
// lies, where it is drawn, how far it advances, its kerning and drawing order), colours,
// metrics and the tags and point sizes for which the layer takes part.
#pragma once

#include "graphics/Color.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class FontData;
class Image;

// Characters are UTF-16 code units; anything above counts as a character no layer has.
constexpr uint32_t kMaxFontChar = 0xFFFF;

class CharData
{
public:
    using KerningRow = std::array<int8_t, 256>;

    CharData() = default;
    CharData(const CharData& other);
    CharData& operator=(const CharData& other);
    CharData(CharData&&) = default;
    CharData& operator=(CharData&&) = default;

    // The kerning of this character followed by next; 0 where none was stored.
    int GetKerning(uint32_t next) const;
    // Keeps the low 8 bits of offset, read back as a signed value.
    void SetKerning(uint32_t next, int offset);

    Rect mImageRect;
    Point mOffset;
    int32_t mWidth = 0;
    int32_t mOrder = 0;

private:
    // Row next >> 8, column next & 0xff; made on the first kerning stored.
    std::unique_ptr<std::array<std::unique_ptr<KerningRow>, 256>> mKerning;
};

class FontLayer
{
public:
    using CharBlock = std::array<CharData, 256>;

    explicit FontLayer(FontData* owner) : mFontData(owner) {}
    // Copies every field and record; the image is shared.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;

    // The record of the character, or the shared all-zero record when its block was
    // never made.
    const CharData& GetCharData(uint32_t c) const;
    // The record, its block made when missing; null for a character above kMaxFontChar.
    CharData* GetCharDataForWrite(uint32_t c);
    bool HasBlock(uint32_t c) const { return c <= kMaxFontChar && mCharDataBlocks[c >> 8]; }

    FontData* mFontData;
    std::vector<std::wstring> mRequiredTags; // upper case
    std::vector<std::wstring> mExcludedTags;
    std::array<std::unique_ptr<CharBlock>, 256> mCharDataBlocks;
    Color mColorMult = Color::White;
    Color mColorAdd{0, 0, 0, 0};
    Image* mImage = nullptr; // not owned
    int32_t mDrawMode = -1;  // -1: the drawing context's own
    Point mOffset;
    int32_t mSpacing = 0;
    int32_t mMinPointSize = -1;
    int32_t mMaxPointSize = -1;
    int32_t mPointSize = 0; // 0: not tied to a point size
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mBaseOrder = 0;
};

} // namespace Dudi
