// One outline font face at one pixel size, through FreeType: its line metrics, the
// advance of each character, and antialiased glyph coverage. System fonts draw with it,
// and the font generator renders image fonts with it. A face belongs to one thread at a
// time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class FreeTypeFace
{
public:
    // A rendered glyph: coverage 0..255, width x height bytes row after row, whose
    // top-left pixel lies mLeft right of the pen and mTop above the baseline.
    struct Glyph
    {
        int32_t mLeft = 0;
        int32_t mTop = 0;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        int32_t mAdvance = 0; // whole pixels
        std::vector<uint8_t> mCoverage;
    };

    FreeTypeFace();
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // Opens face index of the file with an em of pixelSize pixels. Bold and italic
    // are made from the outlines when asked for. False when the file does not hold a
    // scalable face or the size is not positive.
    bool Open(const std::string& file, int index, int pixelSize, bool emboldened = false,
              bool slanted = false);
    bool IsOpen() const;

    int32_t GetPixelSize() const { return mPixelSize; }
    // Pixels above and below the baseline that the face's lines span, and the extra gap
    // it asks for between lines.
    int32_t GetAscent() const { return mAscent; }
    int32_t GetDescent() const { return mDescent; }
    int32_t GetLineGap() const { return mLineGap; }
    // The underline's top, in pixels below the baseline, and its thickness (at least 1).
    int32_t GetUnderlinePosition() const { return mUnderlinePosition; }
    int32_t GetUnderlineThickness() const { return mUnderlineThickness; }

    // Whether the face has its own glyph for the character.
    bool HasGlyph(uint32_t c) const;
    // The glyph of the character (the face's missing-glyph shape when it has none;
    // the replacement character for values above U+FFFF), cached after the first call.
    const Glyph& GetGlyph(uint32_t c);
    // Renders the glyph anew; with a stroke radius above 0 it is the shape grown by that
    // many pixels all round. False when the face cannot render it.
    bool RenderGlyph(uint32_t c, double strokeRadius, Glyph& glyph);
    // The kerning of the pair in whole pixels, from the face's kerning table.
    int32_t GetKerning(uint32_t left, uint32_t right);

    // The sum of the advances of the characters.
    int32_t TextWidth(const std::wstring& text);
    // Adds the coverage of the text, its pen starting at (x, baseline), into the
    // width x height buffer, each glyph over what is there.
    void RenderText(const std::wstring& text, int32_t x, int32_t baseline, uint8_t* coverage,
                    int32_t width, int32_t height);

private:
    struct Library;
    std::unique_ptr<Library> mFT;
    int32_t mPixelSize = 0;
    int32_t mAscent = 0;
    int32_t mDescent = 0;
    int32_t mLineGap = 0;
    int32_t mUnderlinePosition = 0;
    int32_t mUnderlineThickness = 1;
    bool mEmboldened = false;
    bool mSlanted = false;
    using GlyphBlock = std::array<std::unique_ptr<Glyph>, 256>;
    // By character: block c >> 8, entry c & 0xff.
    std::array<std::unique_ptr<GlyphBlock>, 256> mGlyphCache;
};

} // namespace Dudi
