// Character records and the layers that hold them.
#include "resources/FontLayer.h"

namespace Dudi
{

CharData::CharData(const CharData& other)
{
    *this = other;
}

// A deep copy: each kerning row is cloned, so the two records never share kerning storage. The old
// table is dropped first, so a source without kerning leaves none.
CharData& CharData::operator=(const CharData& other)
{
    if (this == &other)
        return *this;
    mImageRect = other.mImageRect;
    mOffset = other.mOffset;
    mWidth = other.mWidth;
    mOrder = other.mOrder;
    mKerning.reset();
    if (other.mKerning)
    {
        mKerning = std::make_unique<std::array<std::unique_ptr<KerningRow>, 256>>();
        for (size_t row = 0; row < 256; ++row)
        {
            if ((*other.mKerning)[row])
                (*mKerning)[row] = std::make_unique<KerningRow>(*(*other.mKerning)[row]);
        }
    }
    return *this;
}

// A two-level lookup. For example, next 0x0141 reads row 1, column 0x41. A missing table or row,
// or a character above kMaxFontChar, gives 0.
int CharData::GetKerning(uint32_t next) const
{
    if (!mKerning || next > kMaxFontChar)
        return 0;
    const std::unique_ptr<KerningRow>& row = (*mKerning)[next >> 8];
    return row ? (*row)[next & 0xFF] : 0;
}

// Creates the table and the row on first use. Only the low byte is kept: 200 becomes 0xC8 and
// reads back as -56, while -3 reads back as -3.
void CharData::SetKerning(uint32_t next, int offset)
{
    if (next > kMaxFontChar)
        return;
    if (!mKerning)
        mKerning = std::make_unique<std::array<std::unique_ptr<KerningRow>, 256>>();
    std::unique_ptr<KerningRow>& row = (*mKerning)[next >> 8];
    if (!row)
        row = std::make_unique<KerningRow>(KerningRow{});
    (*row)[next & 0xFF] = int8_t(uint8_t(offset & 0xFF));
}

// The character blocks are cloned, so edits to the copy's records leave the original unchanged.
FontLayer::FontLayer(const FontLayer& other)
    : mFontData(other.mFontData), mRequiredTags(other.mRequiredTags),
      mExcludedTags(other.mExcludedTags), mColorMult(other.mColorMult), mColorAdd(other.mColorAdd),
      mImage(other.mImage), mDrawMode(other.mDrawMode), mOffset(other.mOffset),
      mSpacing(other.mSpacing), mMinPointSize(other.mMinPointSize),
      mMaxPointSize(other.mMaxPointSize), mPointSize(other.mPointSize), mAscent(other.mAscent),
      mAscentPadding(other.mAscentPadding), mHeight(other.mHeight),
      mLineSpacingOffset(other.mLineSpacingOffset), mBaseOrder(other.mBaseOrder)
{
    for (size_t block = 0; block < 256; ++block)
    {
        if (other.mCharDataBlocks[block])
            mCharDataBlocks[block] = std::make_unique<CharBlock>(*other.mCharDataBlocks[block]);
    }
}

// HasBlock also rejects characters above kMaxFontChar, so any unknown character gets the shared
// default record, whose width is 0.
const CharData& FontLayer::GetCharData(uint32_t c) const
{
    static const CharData kNoChar;
    if (!HasBlock(c))
        return kNoChar;
    return (*mCharDataBlocks[c >> 8])[c & 0xFF];
}

// Allocates a whole block of 256 default records on first write to any of them. Blocks are never
// replaced here, so the pointer stays valid for the layer's lifetime.
CharData* FontLayer::GetCharDataForWrite(uint32_t c)
{
    if (c > kMaxFontChar)
        return nullptr;
    std::unique_ptr<CharBlock>& block = mCharDataBlocks[c >> 8];
    if (!block)
        block = std::make_unique<CharBlock>();
    return &(*block)[c & 0xFF];
}

} // namespace Dudi
