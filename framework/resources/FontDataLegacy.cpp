// Legacy image fonts: one image whose glyphs stand side by side from its left edge, and
// a text file of the space's width, the ascent and then each character with its width.
#include "core/FixedMath.h"
#include "graphics/Image.h"
#include "platform/files/FileOpen.h"
#include "resources/FontData.h"

#include <cstdio>

namespace Dudi
{

namespace
{

// Reads the widths file as the C library's formatted input would: whitespace-separated
// decimal numbers and single non-blank characters.
class WidthsReader
{
public:
    // Reads the whole file into memory at once, so the caller can close the file as soon as the
    // reader is built, as LoadLegacyFont does.
    explicit WidthsReader(FILE* file)
    {
        int c;
        while ((c = fgetc(file)) != EOF)
            mText += char(c);
    }

    // Takes an optional sign and at least one digit; with no digit it returns false and leaves
    // both the position and value untouched. For example, "-12x" gives -12 and stops at 'x', and
    // "99999999999" gives INT32_MAX.
    bool ReadInt(int32_t& value)
    {
        SkipBlanks();
        size_t pos = mPos;
        const bool negative = pos < mText.size() && mText[pos] == '-';
        if (pos < mText.size() && (mText[pos] == '-' || mText[pos] == '+'))
            ++pos;
        if (pos >= mText.size() || !IsDigit(mText[pos]))
            return false;
        int64_t number = 0;
        for (; pos < mText.size() && IsDigit(mText[pos]); ++pos)
        {
            // Once the number passes INT32_MAX, later digits are consumed but no longer added, so
            // the 64-bit value cannot overflow before it is clamped below.
            if (number <= INT32_MAX)
                number = number * 10 + (mText[pos] - '0');
        }
        if (number > INT32_MAX)
            number = INT32_MAX;
        mPos = pos;
        value = int32_t(negative ? -number : number);
        return true;
    }

    // Returns the next non-blank character, which may be a digit or a sign; false only at the end
    // of the text.
    bool ReadChar(uint8_t& c)
    {
        SkipBlanks();
        if (mPos >= mText.size())
            return false;
        c = uint8_t(mText[mPos++]);
        return true;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void SkipBlanks()
    {
        while (mPos < mText.size() && IsBlank(mText[mPos]))
            ++mPos;
    }

    std::string mText;
    size_t mPos = 0;
};

} // namespace

// Refuses a second load. The single layer is registered under the empty name before the widths
// file is opened, with its height and ascent taken from the image (0 with no image).
bool FontData::LoadLegacyFont(Image* image, const std::string& widthsPath)
{
    if (mInitialized)
        return false;
    mFontLayerList.emplace_back(this);
    FontLayer& layer = mFontLayerList.back();
    mFontLayerMap[L""] = &layer;
    const int32_t imageHeight = image ? image->GetHeight() : 0;
    layer.mImage = image;
    layer.mHeight = imageHeight;
    layer.mAscent = imageHeight;
    // Makes block 0, so characters 0 to 255 all have records even when the file lists none of
    // them.
    layer.GetCharDataForWrite(0);

    FILE* file = platform::OpenFile(widthsPath, "r");
    if (!file)
        return false;
    WidthsReader reader(file);
    fclose(file);
    mSourceFile = widthsPath;

    int32_t spaceWidth = 0;
    // The first number is the space's width and the second the ascent; a missing ascent leaves the
    // image height in place.
    if (reader.ReadInt(spaceWidth))
    {
        layer.GetCharDataForWrite(' ')->mWidth = spaceWidth;
        reader.ReadInt(layer.mAscent);
    }
    int32_t x = 0;
    uint8_t c;
    // Glyphs lie left to right in file order, each at the sum of the widths before it. For
    // example, "a 5 b 7" puts a at x 0 with width 5 and b at x 5 with width 7. A character without
    // a width gets a width-0 record and ends the list.
    while (reader.ReadChar(c))
    {
        int32_t width = 0;
        const bool haveWidth = reader.ReadInt(width);
        CharData& record = *layer.GetCharDataForWrite(c);
        record.mImageRect = Rect(x, 0, width, imageHeight);
        record.mWidth = width;
        if (!haveWidth)
            break;
        x = Fixed::WrapAdd(x, width);
    }

    // A letter present in only one case is drawn with the other case's glyph. For example, with
    // 'A' 6 wide and 'a' 0, mCharMap['a'] becomes 'A'.
    for (int capital = 'A'; capital <= 'Z'; ++capital)
    {
        const int small = capital - 'A' + 'a';
        const int32_t capitalWidth = layer.GetCharData(capital).mWidth;
        const int32_t smallWidth = layer.GetCharData(small).mWidth;
        if (capitalWidth == 0 && smallWidth != 0)
            mCharMap[capital] = uint8_t(small);
        if (smallWidth == 0 && capitalWidth != 0)
            mCharMap[small] = uint8_t(capital);
    }
    // Set only after the widths file was read; until then BuildActiveLayers leaves the font
    // without layers.
    mInitialized = true;
    return true;
}

} // namespace Dudi
