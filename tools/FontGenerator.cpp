// The image font generator: glyphs rendered with FreeType, packed into one atlas in
// shelves, and described layer by layer in the descriptor language.
#include "FontGenerator.h"

#include "core/NumberText.h"
#include "core/StringHelpers.h"
#include "resources/FreeTypeFace.h"
#include "resources/ImageLib.h"
#include "resources/SystemFontMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Dudi
{

// Lists each option that ParseFontGenArguments accepts.
const char kFontGenUsage[] =
    "usage: fontgen --face <file.ttf | family> --size <pixels> --out <dir/name>\n"
    "               [--bold] [--italic] [--range <first>-<last>[,...]]\n"
    "               [--outline <pixels> [--outline-color RRGGBB[AA]]]\n"
    "               [--shadow <dx>,<dy> [--shadow-color RRGGBB[AA]]]\n"
    "Writes dir/name.png (the glyph atlas) and dir/name.txt (its font descriptor).\n"
    "Numbers may be decimal or 0x hexadecimal; ranges default to 0x20-0x7E.\n";

namespace
{

bool ParseNumber(const std::string& text, int32_t& value)
{
    // Value is left untouched on failure; an empty string is refused before StringToInt sees it.
    int number = 0;
    if (text.empty() || !StringToInt(text, &number))
        return false;
    value = number;
    return true;
}

// "RRGGBB" (opaque) or "RRGGBBAA" as 0xAARRGGBB.
bool ParseColor(const std::string& text, uint32_t& color)
{
    if ((text.size() != 6 && text.size() != 8) ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const uint32_t value = uint32_t(std::stoul(text, nullptr, 16));
    // Eight digits move alpha to the top: "11223344" reads 0x11223344, and (0x11223344 >> 8) |
    // (0x44 << 24) gives 0x44112233; six digits such as "FF8000" get alpha FF, 0xFFFF8000.
    color = text.size() == 6 ? 0xFF000000 | value : (value >> 8) | (value << 24);
    return true;
}

bool ParseRanges(const std::string& text, std::vector<std::pair<uint32_t, uint32_t>>& ranges)
{
    ranges.clear();
    std::stringstream list(text);
    std::string item;
    // Items are split at commas; an item without a dash is a one-character range, its number read
    // as both ends.
    while (std::getline(list, item, ','))
    {
        // The dash is searched from the second character, so a leading minus stays with the first
        // number, which then fails to parse or the first < 0 check.
        const size_t dash = item.find('-', 1);
        int32_t first = 0;
        int32_t last = 0;
        if (!ParseNumber(item.substr(0, dash), first) ||
            !ParseNumber(dash == std::string::npos ? item.substr(0, dash) : item.substr(dash + 1),
                         last) ||
            first < 0 || last < first || last > 0xFFFF)
            return false;
        ranges.emplace_back(uint32_t(first), uint32_t(last));
    }
    // An empty text gives no item and so fails.
    return !ranges.empty();
}

// Control characters have no glyphs, and carriage returns and line feeds could not be
// written as one-character strings of the descriptor.
bool IsDrawable(uint32_t c)
{
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F);
}

// mGlyph points into a LayerGlyphs' mGlyphs; mX and mY are the glyph's top-left in the atlas, set
// by PackCells.
struct Cell
{
    const FreeTypeFace::Glyph* mGlyph;
    int32_t mX = 0;
    int32_t mY = 0;
};

// One layer's glyphs as the descriptor gives them.
struct LayerGlyphs
{
    std::vector<FreeTypeFace::Glyph> mGlyphs; // by character index
    std::vector<Cell> mCells;                 // where each glyph lies in the atlas
};

// Places every non-empty glyph in shelves of the tallest first, one transparent pixel
// around each; returns the atlas size.
std::pair<int32_t, int32_t> PackCells(std::vector<LayerGlyphs>& layers)
{
    // Cells of every layer are packed into one atlas together; empty glyphs get no place and keep
    // position 0, 0.
    std::vector<Cell*> cells;
    int64_t area = 0;
    int32_t widest = 0;
    for (LayerGlyphs& layer : layers)
    {
        for (Cell& cell : layer.mCells)
        {
            if (cell.mGlyph->mWidth == 0 || cell.mGlyph->mHeight == 0)
                continue;
            cells.push_back(&cell);
            // Each glyph counts with one extra pixel across and down, the gap it leaves to the
            // next.
            area += int64_t(cell.mGlyph->mWidth + 1) * (cell.mGlyph->mHeight + 1);
            widest = std::max(widest, cell.mGlyph->mWidth);
        }
    }
    // The stable sort keeps character order among glyphs of equal height.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell* a, const Cell* b)
                     { return a->mGlyph->mHeight > b->mGlyph->mHeight; });
    // The width doubles from 16 until its square holds the area and the widest glyph fits with a
    // pixel each side: area 5000 with widest 30 stops at 128, as 64 * 64 = 4096 is too little; the
    // height is whatever the shelves need.
    int32_t width = 16;
    while (int64_t(width) * width < area || width < widest + 2)
        width *= 2;

    int32_t x = 1;
    int32_t y = 1;
    int32_t shelfHeight = 0;
    for (Cell* cell : cells)
    {
        // A glyph that would end past the width, counting its right gap, opens a new shelf under
        // the tallest glyph of the current one.
        if (x + cell->mGlyph->mWidth + 1 > width)
        {
            x = 1;
            y += shelfHeight + 1;
            shelfHeight = 0;
        }
        cell->mX = x;
        cell->mY = y;
        x += cell->mGlyph->mWidth + 1;
        shelfHeight = std::max(shelfHeight, cell->mGlyph->mHeight);
    }
    // With no non-empty glyph the atlas is 16 x 2.
    return {width, y + shelfHeight + 1};
}

// The descriptor's string for the characters: quoted with a quote character they do
// not hold where possible; quotes of the same kind inside are escaped and, inside a
// run, doubled, as the language's unquoting keeps them.
std::wstring QuoteText(const std::wstring& text)
{
    // The single quote is used unless the text holds one, then the double quote; for the pair of a
    // single then a double quote, the second character follows another but is last, so it gets one
    // backslash, while a quote following another and not last gets two escaped copies.
    const wchar_t quote = text.find(L'\'') == std::wstring::npos ? L'\'' : L'"';
    std::wstring quoted(1, quote);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\\')
            quoted += L"\\\\";
        else if (c != quote)
            quoted += c;
        else
        {
            // Unquoting drops a quote that follows another character, except at the end.
            const bool afterOther = i > 0 && text[i - 1] != quote;
            const bool last = i + 1 == text.size();
            if (afterOther && !last)
                quoted += std::wstring{L'\\', quote};
            quoted += std::wstring{L'\\', quote};
        }
    }
    return quoted + quote;
}

// Written so that the language's truncation by 255 gives the channel back.
std::wstring ChannelText(uint32_t channel)
{
    // Other channels are written at the middle of their step so that 255 times the value truncates
    // back: 128 gives 128.5 / 255 = 0.503922, and 0.503922 * 255 = 128.50 truncates to 128.
    if (channel == 0 || channel == 255)
        return channel == 0 ? L"0" : L"1";
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", (channel + 0.5) / 255.0);
    // The formatted digits are ASCII, so widening each char keeps them.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Collects the descriptor as wide text, each command ending in a semicolon and line break; Bytes
// encodes it once at the end.
class DescriptorWriter
{
public:
    void Comment(const std::wstring& text) { mText += L"# " + text + L"\n"; }
    void Command(const std::wstring& text) { mText += text + L";\n"; }
    // A command whose last parameter is a list, a few items to a line.
    void ListCommand(const std::wstring& head, const std::vector<std::wstring>& items)
    {
        std::wstring line = head + L" (";
        for (size_t i = 0; i < items.size(); ++i)
        {
            // Sixteen items to a line, later lines indented four spaces: 40 items take lines of
            // 16, 16 and 8.
            if (i > 0)
                line += (i % 16 == 0) ? L"\n    " : L" ";
            line += items[i];
        }
        Command(line + L")");
    }
    // Latin-1 bytes, or UTF-16 with a byte-order mark when a character needs it.
    std::string Bytes() const
    {
        // The choice holds for the whole text: one character above 0xFF makes every character two
        // bytes, low byte first, after the FF FE mark.
        const bool wide =
            std::any_of(mText.begin(), mText.end(), [](wchar_t c) { return c > 0xFF; });
        std::string bytes = wide ? "\xFF\xFE" : "";
        for (wchar_t c : mText)
        {
            bytes += char(c & 0xFF);
            if (wide)
                bytes += char((c >> 8) & 0xFF);
        }
        return bytes;
    }

private:
    std::wstring mText;
};

std::wstring Number(int32_t value)
{
    return std::to_wstring(value);
}

std::wstring Pair(int32_t x, int32_t y)
{
    return L"(" + Number(x) + L" " + Number(y) + L")";
}

void ColorCommands(DescriptorWriter& out, const std::wstring& layer, uint32_t color)
{
    // The colour's alpha goes in the multiplier with zero red, green and blue, and its red, green
    // and blue in the addend with zero alpha, each channel written by ChannelText.
    const std::wstring alpha = ChannelText(color >> 24);
    out.Command(L"LayerSetColorMult " + layer + L" (0 0 0 " + alpha + L")");
    out.Command(L"LayerSetColorAdd " + layer + L" (" + ChannelText((color >> 16) & 0xFF) + L" " +
                ChannelText((color >> 8) & 0xFF) + L" " + ChannelText(color & 0xFF) + L" 0)");
}

struct Face
{
    FreeTypeFace mFace;
    std::string mName;
};

bool OpenFace(const FontGenOptions& options, Face& face, std::string& error)
{
    std::error_code ignored;
    // An existing file is opened as its face index 0, named by its file name; anything else is
    // taken as a family to look up among installed fonts.
    if (std::filesystem::is_regular_file(options.mFace, ignored))
    {
        face.mName = std::filesystem::path(options.mFace).filename().string();
        if (face.mFace.Open(options.mFace, 0, options.mPixelSize))
            return true;
        error = "cannot open the face in " + options.mFace;
        return false;
    }
    SystemFontMatch match;
    if (!FindSystemFont(options.mFace, options.mBold, options.mItalic, match))
    {
        error = "no installed face for " + options.mFace;
        return false;
    }
    face.mName = match.mFamily;
    // The last two arguments are true only when bold or italic was asked for and the matched face
    // lacks it.
    if (face.mFace.Open(match.mFile, match.mIndex, options.mPixelSize,
                        options.mBold && !match.mBold, options.mItalic && !match.mItalic))
        return true;
    error = "cannot open the face in " + match.mFile;
    return false;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Success is the stream state after flushing, so a file that failed to open also reports
    // false.
    return bool(out.flush());
}

} // namespace

bool ParseFontGenArguments(const std::vector<std::string>& arguments, FontGenOptions& options,
                           std::string& error)
{
    // Options are read left to right; a repeated option's last value wins, and fields not named
    // keep what the caller set.
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& name = arguments[i];
        if (name == "--bold" || name == "--italic")
        {
            (name == "--bold" ? options.mBold : options.mItalic) = true;
            continue;
        }
        // Each other argument, even an unknown one, first takes the next as its value, so an
        // unknown option last in the list is reported as missing its value.
        if (i + 1 >= arguments.size())
        {
            error = "missing value of " + name;
            return false;
        }
        const std::string& value = arguments[++i];
        bool ok = true;
        if (name == "--face")
            options.mFace = value;
        else if (name == "--size")
            ok = ParseNumber(value, options.mPixelSize) && options.mPixelSize > 0 &&
                 options.mPixelSize <= 512;
        else if (name == "--out")
            options.mOutput = value;
        else if (name == "--range")
            ok = ParseRanges(value, options.mRanges);
        else if (name == "--outline")
        {
            double outline = 0;
            // The narrow text is widened byte by byte for the double parser; outlines run from 0
            // to 64.
            ok = WStringToDouble(std::wstring(value.begin(), value.end()), &outline) &&
                 outline >= 0 && outline <= 64;
            options.mOutline = outline;
        }
        else if (name == "--outline-color")
            ok = ParseColor(value, options.mOutlineColor);
        else if (name == "--shadow")
        {
            const size_t comma = value.find(',');
            // The shadow is "dx,dy", both parts read by ParseNumber.
            ok = comma != std::string::npos &&
                 ParseNumber(value.substr(0, comma), options.mShadowX) &&
                 ParseNumber(value.substr(comma + 1), options.mShadowY);
            options.mShadow = true;
        }
        else if (name == "--shadow-color")
            ok = ParseColor(value, options.mShadowColor);
        else
        {
            error = "unknown option " + name;
            return false;
        }
        if (!ok)
        {
            error = "bad value of " + name + ": " + value;
            return false;
        }
    }
    // After all options the face, the output and a positive size must be set.
    if (options.mFace.empty() || options.mPixelSize <= 0 || options.mOutput.empty())
    {
        error = "--face, --size and --out are required";
        return false;
    }
    return true;
}

// Opens the face, collects the characters, renders one glyph list per layer, packs and fills the
// atlas, then writes the descriptor and the PNG; each failure returns false with error set.
bool GenerateImageFont(const FontGenOptions& options, std::string& error)
{
    Face face;
    if (!OpenFace(options, face, error))
        return false;
    FreeTypeFace& ft = face.mFace;

    std::vector<uint32_t> chars;
    for (const auto& [first, last] : options.mRanges)
    {
        // Characters keep the order of the ranges, each once: an overlap such as
        // 0x20-0x7E,0x41-0x5A adds nothing new.
        for (uint32_t c = first; c <= last && c <= 0xFFFF; ++c)
        {
            if (IsDrawable(c) && ft.HasGlyph(c) &&
                std::find(chars.begin(), chars.end(), c) == chars.end())
                chars.push_back(c);
        }
    }
    if (chars.empty())
    {
        error = "the face has none of the characters asked for";
        return false;
    }

    // The outline grows every glyph box by its width on both sides.
    const int32_t margin = int32_t(std::ceil(options.mOutline));
    // Layer 0 holds the plain glyphs and layer 1, made only with an outline, the glyphs stroked by
    // its width, both one per character in the same order; the margin is the outline rounded up,
    // 1.5 giving 2.
    std::vector<LayerGlyphs> layers(options.mOutline > 0 ? 2 : 1);
    for (size_t layer = 0; layer < layers.size(); ++layer)
    {
        const double stroke = layer == 0 ? 0 : options.mOutline;
        for (uint32_t c : chars)
        {
            FreeTypeFace::Glyph glyph;
            ft.RenderGlyph(c, stroke, glyph);
            layers[layer].mGlyphs.push_back(std::move(glyph));
        }
    }
    // The cells are made only after every glyph is in place, so no later growth of mGlyphs moves
    // what they point at.
    for (LayerGlyphs& layer : layers)
    {
        for (const FreeTypeFace::Glyph& glyph : layer.mGlyphs)
            layer.mCells.push_back(Cell{&glyph});
    }
    const auto [atlasWidth, atlasHeight] = PackCells(layers);

    ImageLib::Image atlas;
    if (!atlas.Create(atlasWidth, atlasHeight))
    {
        error = "the atlas would be too large";
        return false;
    }
    // Blank pixels are white with zero alpha and glyph pixels white with the coverage as alpha, so
    // the atlas carries shape in alpha alone.
    std::fill(atlas.mBits, atlas.mBits + size_t(atlasWidth) * size_t(atlasHeight), 0x00FFFFFFu);
    for (const LayerGlyphs& layer : layers)
    {
        for (const Cell& cell : layer.mCells)
        {
            const FreeTypeFace::Glyph& glyph = *cell.mGlyph;
            for (int32_t row = 0; row < glyph.mHeight; ++row)
            {
                for (int32_t column = 0; column < glyph.mWidth; ++column)
                {
                    const uint32_t alpha = glyph.mCoverage[size_t(row) * glyph.mWidth + column];
                    // PackCells gave every non-empty cell its own area, so layers never overwrite
                    // each other; empty glyphs run no rows.
                    atlas.mBits[size_t(cell.mY + row) * atlasWidth + cell.mX + column] =
                        alpha << 24 | 0xFFFFFF;
                }
            }
        }
    }

    const std::filesystem::path output(options.mOutput);
    // The descriptor names the image by file name alone, while both files go beside each other:
    // --out fonts/title writes fonts/title.png and fonts/title.txt, which refers to title.png.
    const std::string imageName = output.filename().string() + ".png";
    const std::string imagePath = options.mOutput + ".png";
    const std::string descriptorPath = options.mOutput + ".txt";

    // Every layer ends its lines where the face does: line spacing = ascent + descent +
    // line gap whatever the tallest glyph.
    const int32_t ascent = ft.GetAscent() + margin;
    int32_t tallest = 0;
    for (const LayerGlyphs& layer : layers)
    {
        for (const FreeTypeFace::Glyph& glyph : layer.mGlyphs)
        {
            if (glyph.mWidth > 0 && glyph.mHeight > 0)
                tallest = std::max(tallest, glyph.mHeight + ascent - glyph.mTop);
        }
    }
    // The margin counts once above, inside ascent, and once more below.
    const int32_t lineSpacing = ascent + ft.GetDescent() + margin + ft.GetLineGap();

    std::vector<std::wstring> charTexts;
    std::vector<std::wstring> widths;
    for (uint32_t c : chars)
    {
        charTexts.push_back(QuoteText(std::wstring(1, wchar_t(c))));
        // One outline width between glyphs, not two: the outline layer lies under all the
        // glyphs, so outlines may touch under the next letter, and a doubled margin spreads
        // the letters of an outlined title font visibly apart.
        widths.push_back(Number(ft.GetGlyph(c).mAdvance + margin));
    }
    std::vector<std::wstring> kerningPairs;
    std::vector<std::wstring> kerningOffsets;
    for (uint32_t left : chars)
    {
        for (uint32_t right : chars)
        {
            // Every ordered pair is asked, n * n queries for n characters; kerning is clamped to
            // -128 to 127 and zero pairs are left out.
            const int32_t kerning = std::clamp(ft.GetKerning(left, right), -128, 127);
            if (kerning == 0)
                continue;
            kerningPairs.push_back(QuoteText({wchar_t(left), wchar_t(right)}));
            kerningOffsets.push_back(Number(kerning));
        }
    }

    DescriptorWriter out;
    std::wstring summary =
        StringToWString(face.mName) + L", " + Number(options.mPixelSize) + L" pixels";
    if (options.mOutline > 0)
        summary += L", outline " + Number(margin);
    if (options.mShadow)
        summary += L", shadow " + Pair(options.mShadowX, options.mShadowY);
    out.Comment(L"Image font made by fontgen: " + summary + L".");
    out.Command(L"SetDefaultPointSize " + Number(options.mPixelSize));
    out.ListCommand(L"Define Chars", charTexts);
    if (!kerningPairs.empty())
        out.ListCommand(L"Define KerningPairs", kerningPairs);

    const wchar_t* const names[] = {L"Main", L"Outline"};
    for (size_t layer = 0; layer < layers.size(); ++layer)
    {
        const std::wstring name = names[layer];
        std::vector<std::wstring> offsets;
        std::vector<std::wstring> rects;
        for (const Cell& cell : layers[layer].mCells)
        {
            const FreeTypeFace::Glyph& glyph = *cell.mGlyph;
            const bool empty = glyph.mWidth == 0 || glyph.mHeight == 0;
            // An empty glyph gets a zero offset and rectangle; others lie margin right of their
            // left bearing and ascent - top below the line's top.
            offsets.push_back(empty ? Pair(0, 0) : Pair(glyph.mLeft + margin, ascent - glyph.mTop));
            rects.push_back(empty ? L"(0 0 0 0)"
                                  : L"(" + Number(cell.mX) + L" " + Number(cell.mY) + L" " +
                                        Number(glyph.mWidth) + L" " + Number(glyph.mHeight) + L")");
        }
        out.Command(L"CreateLayer " + name);
        out.Command(L"LayerSetImage " + name + L" " + QuoteText(StringToWString(imageName)));
        out.Command(L"LayerSetPointSize " + name + L" " + Number(options.mPixelSize));
        out.Command(L"LayerSetAscent " + name + L" " + Number(ascent));
        // Negative when a glyph reaches below the face's line spacing.
        out.Command(L"LayerSetLineSpacingOffset " + name + L" " + Number(lineSpacing - tallest));
        // Both layers share the advance widths computed once per character.
        out.ListCommand(L"LayerSetCharWidths " + name + L" Chars", widths);
        // Offsets go first: the image map measures the layer's height with them.
        out.ListCommand(L"LayerSetCharOffsets " + name + L" Chars", offsets);
        out.ListCommand(L"LayerSetImageMap " + name + L" Chars", rects);
        if (!kerningPairs.empty())
            out.ListCommand(L"LayerSetKerningPairs " + name + L" KerningPairs", kerningOffsets);
        if (layer > 0)
        {
            // Under the glyphs, in its own colour whatever the text's.
            out.Command(L"LayerSetBaseOrder " + name + L" -1");
            ColorCommands(out, name, options.mOutlineColor);
        }
    }
    if (options.mShadow)
    {
        // The shadow has the outlined shape when there is an outline.
        out.Command(L"CreateLayerFrom Shadow " + std::wstring(names[layers.size() - 1]));
        out.Command(L"LayerSetOffset Shadow " + Pair(options.mShadowX, options.mShadowY));
        out.Command(L"LayerSetBaseOrder Shadow -2");
        ColorCommands(out, L"Shadow", options.mShadowColor);
    }

    // The descriptor is written first, so if the PNG then fails the descriptor stays on disk.
    if (!WriteFile(descriptorPath, out.Bytes()))
    {
        error = "cannot write " + descriptorPath;
        return false;
    }
    if (!ImageLib::WritePNGImage(imagePath, atlas))
    {
        error = "cannot write " + imagePath;
        return false;
    }
    return true;
}

} // namespace Dudi
