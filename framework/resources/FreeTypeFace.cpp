// FreeType faces: opening at a pixel size, metrics, glyph rendering and stroking.
#include "resources/FreeTypeFace.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace Dudi
{

namespace
{

// Light hinting keeps the shapes of the outlines and snaps them to the pixel rows only;
// embedded bitmaps would differ from the outlines at some sizes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// Adds half a pixel (32 in 26.6 units) before dropping the fraction. For example, 100 (1.5625 px)
// becomes 132 >> 6 = 2.
int32_t Round26Dot6(FT_Pos value)
{
    return int32_t((value + 32) >> 6);
}

// Font units to pixels at the face's size, rounded.
int32_t UnitsToPixels(FT_Face face, long units)
{
    // Scales by pixels per em over units per em. For example, 1638 units at 16 ppem with 2048
    // units per em gives 12.8, rounded to 13.
    return int32_t(std::lround(double(units) * face->size->metrics.y_ppem / face->units_per_EM));
}

// The coverage buffer is zero-filled first, so a bitmap that is not 8-bit gray yields a blank
// glyph of the right size. Rows are read at the bitmap's pitch because source rows may be padded
// beyond the width.
void CopyBitmap(const FT_Bitmap& bitmap, FreeTypeFace::Glyph& glyph)
{
    glyph.mWidth = int32_t(bitmap.width);
    glyph.mHeight = int32_t(bitmap.rows);
    glyph.mCoverage.assign(size_t(glyph.mWidth) * size_t(glyph.mHeight), 0);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    for (int32_t row = 0; row < glyph.mHeight; ++row)
    {
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        std::copy(source, source + glyph.mWidth,
                  glyph.mCoverage.begin() + ptrdiff_t(row) * glyph.mWidth);
    }
}

} // namespace

// Owns the FreeType handles; the face is released before the library that created it.
struct FreeTypeFace::Library
{
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;

    ~Library()
    {
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }
};

FreeTypeFace::FreeTypeFace() = default;
FreeTypeFace::~FreeTypeFace() = default;

// The previous face and the glyph cache are dropped first, so any failure below leaves the object
// closed, and IsOpen returns false.
bool FreeTypeFace::Open(const std::string& file, int index, int pixelSize, bool emboldened,
                        bool slanted)
{
    mFT.reset();
    mGlyphCache = {};
    if (pixelSize <= 0)
        return false;
    // A library of its own: FreeType libraries must not be shared between threads.
    auto ft = std::make_unique<Library>();
    if (FT_Init_FreeType(&ft->mLibrary) != 0 ||
        FT_New_Face(ft->mLibrary, file.c_str(), index, &ft->mFace) != 0 ||
        !FT_IS_SCALABLE(ft->mFace) || FT_Set_Pixel_Sizes(ft->mFace, 0, FT_UInt(pixelSize)) != 0)
        return false;

    FT_Face face = ft->mFace;
    // Members are set only after every FreeType step has succeeded.
    mFT = std::move(ft);
    mPixelSize = pixelSize;
    mEmboldened = emboldened;
    mSlanted = slanted;

    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Prefers the OS/2 Windows ascent and descent when the table is present and they are non-zero.
    // The gap is the face height minus the ascender-to-descender span; for example, a height of
    // 2400 with ascender 1900 and descender -500 gives 0.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    {
        mAscent = UnitsToPixels(face, os2->usWinAscent);
        mDescent = UnitsToPixels(face, os2->usWinDescent);
        const long lineSpan = face->height - face->ascender + face->descender;
        mLineGap = std::max(0, UnitsToPixels(face, lineSpan));
    }
    else
    {
        // FreeType's descender is negative below the baseline, so it is negated into a positive
        // depth.
        mAscent = Round26Dot6(face->size->metrics.ascender);
        mDescent = -Round26Dot6(face->size->metrics.descender);
        mLineGap = std::max(0, Round26Dot6(face->size->metrics.height) - mAscent - mDescent);
    }
    // The font's underline position is negative below the baseline; negating it makes the value
    // count pixels downward.
    mUnderlinePosition = -UnitsToPixels(face, face->underline_position);
    mUnderlineThickness = std::max(1, UnitsToPixels(face, face->underline_thickness));
    return true;
}

bool FreeTypeFace::IsOpen() const
{
    return mFT != nullptr;
}

bool FreeTypeFace::HasGlyph(uint32_t c) const
{
    return mFT && FT_Get_Char_Index(mFT->mFace, c) != 0;
}

// Results are cached even when rendering fails, as an empty glyph, so a failure is not retried.
// References stay valid until the next Open clears the cache.
const FreeTypeFace::Glyph& FreeTypeFace::GetGlyph(uint32_t c)
{
    // Beyond UTF-16 code units only the replacement character is drawn.
    if (c > 0xFFFF)
        c = 0xFFFD;
    std::unique_ptr<GlyphBlock>& block = mGlyphCache[c >> 8];
    if (!block)
        block = std::make_unique<GlyphBlock>();
    std::unique_ptr<Glyph>& cached = (*block)[c & 0xFF];
    if (!cached)
    {
        cached = std::make_unique<Glyph>();
        RenderGlyph(c, 0, *cached);
    }
    return *cached;
}

// The glyph is reset first, so every failed path leaves zero metrics and no coverage. The advance
// is read after the bold and slant synthesis, so it reflects any change those make.
bool FreeTypeFace::RenderGlyph(uint32_t c, double strokeRadius, Glyph& glyph)
{
    glyph = Glyph();
    if (!mFT)
        return false;
    FT_Face face = mFT->mFace;
    if (FT_Load_Char(face, c, kLoadFlags) != 0)
        return false;
    if (mEmboldened)
        FT_GlyphSlot_Embolden(face->glyph);
    if (mSlanted)
        FT_GlyphSlot_Oblique(face->glyph);
    glyph.mAdvance = Round26Dot6(face->glyph->advance.x);

    if (strokeRadius <= 0)
    {
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        glyph.mLeft = face->glyph->bitmap_left;
        glyph.mTop = face->glyph->bitmap_top;
        CopyBitmap(face->glyph->bitmap, glyph);
        return true;
    }

    FT_Glyph outline = nullptr;
    FT_Stroker stroker = nullptr;
    // Stroke setup converts the radius to 26.6 units; for example, 1.5 px becomes 96.
    bool ok = FT_Get_Glyph(face->glyph, &outline) == 0 &&
              outline->format == FT_GLYPH_FORMAT_OUTLINE &&
              FT_Stroker_New(mFT->mLibrary, &stroker) == 0;
    if (ok)
    {
        FT_Stroker_Set(stroker, FT_Fixed(std::lround(strokeRadius * 64)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The outer border of each contour encloses the shape and the ring around it.
        ok = FT_Glyph_StrokeBorder(&outline, stroker, false, true) == 0 &&
             FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
    }
    if (ok)
    {
        const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(outline);
        glyph.mLeft = bitmap->left;
        glyph.mTop = bitmap->top;
        CopyBitmap(bitmap->bitmap, glyph);
    }
    // The stroker and glyph are released on success and on every failure after they were created.
    if (stroker)
        FT_Stroker_Done(stroker);
    if (outline)
        FT_Done_Glyph(outline);
    return ok;
}

// Converts both characters to glyph indices and rounds FreeType's 26.6 result. A face without
// kerning, or any error, gives 0.
int32_t FreeTypeFace::GetKerning(uint32_t left, uint32_t right)
{
    if (!mFT || !FT_HAS_KERNING(mFT->mFace))
        return 0;
    FT_Face face = mFT->mFace;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return Round26Dot6(delta.x);
}

// Advances are summed without kerning; every character is rendered and cached on first use.
int32_t FreeTypeFace::TextWidth(const std::wstring& text)
{
    int32_t width = 0;
    for (wchar_t c : text)
        width += GetGlyph(uint32_t(c)).mAdvance;
    return width;
}

// Each glyph is clipped to the buffer through its column and row ranges. Coverage is combined as
// under + over·(255 − under)/255, rounded, so it never exceeds 255. For example, 128 over 128
// gives 192.
void FreeTypeFace::RenderText(const std::wstring& text, int32_t x, int32_t baseline,
                              uint8_t* coverage, int32_t width, int32_t height)
{
    int32_t pen = x;
    for (wchar_t c : text)
    {
        const Glyph& glyph = GetGlyph(uint32_t(c));
        const int32_t left = pen + glyph.mLeft;
        const int32_t top = baseline - glyph.mTop;
        const int32_t fromColumn = std::max(0, -left);
        const int32_t toColumn = std::min(glyph.mWidth, width - left);
        for (int32_t row = std::max(0, -top); row < std::min(glyph.mHeight, height - top); ++row)
        {
            const uint8_t* source = glyph.mCoverage.data() + ptrdiff_t(row) * glyph.mWidth;
            uint8_t* dest = coverage + ptrdiff_t(top + row) * width;
            for (int32_t column = fromColumn; column < toColumn; ++column)
            {
                const uint32_t over = source[column];
                const uint32_t under = dest[left + column];
                dest[left + column] = uint8_t(under + (over * (255 - under) + 127) / 255);
            }
        }
        pen += glyph.mAdvance;
    }
}

} // namespace Dudi
