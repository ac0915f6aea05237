// Makes the game's image fonts from installed TrueType faces: a glyph atlas (a PNG whose
// alpha is each glyph's coverage, white elsewhere) and a font descriptor that image
// fonts load, with an optional outline layer and drop-shadow layer under the glyphs.
// The same options give the same bytes on every run. The tool fontgen and the tests
// both make their fonts with it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Dudi
{

struct FontGenOptions
{
    std::string mFace;      // a font file, or a family name that fontconfig resolves
    bool mBold = false;     // with a family name: the bold face
    bool mItalic = false;   // with a family name: the italic face
    int32_t mPixelSize = 0; // the em in pixels; also the font's point size
    std::vector<std::pair<uint32_t, uint32_t>> mRanges{{0x20, 0x7E}}; // inclusive
    double mOutline = 0; // pixels around each glyph; 0 for no outline layer
    uint32_t mOutlineColor = 0xFF000000;
    bool mShadow = false;
    int32_t mShadowX = 2;
    int32_t mShadowY = 2;
    uint32_t mShadowColor = 0x80000000;
    std::string mOutput; // "dir/name" writes dir/name.png and dir/name.txt
};

// Reads the tool's command line (arguments after the program name); false with the
// reason in error.
bool ParseFontGenArguments(const std::vector<std::string>& arguments, FontGenOptions& options,
                           std::string& error);

// Renders the characters of the ranges that the face has and writes the atlas and the
// descriptor; false with the reason in error.
bool GenerateImageFont(const FontGenOptions& options, std::string& error);

extern const char kFontGenUsage[];

} // namespace Dudi
