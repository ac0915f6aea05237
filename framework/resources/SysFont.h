// The font that draws text with an installed font of the system: resources of the form
// "!sys:" in a manifest, the toolkit's default fonts and the debug overlays. Faces are
// found by family through fontconfig (the Windows names the game asks for resolve to
// installed equivalents) and rendered antialiased with FreeType; glyphs are rendered
// once per font and kept. Text is drawn as colour and coverage alpha through the
// drawing context.
#pragma once

#include "graphics/Font.h"

#include <memory>
#include <string>

namespace Dudi
{

class FreeTypeFace;
class ImageHost;

class SysFont : public Font
{
public:
    // A font of the process's application at 96 dots per inch.
    SysFont(const std::string& faceName, int pointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // A font of the application, normal weight, upright and not underlined. Unicode faces
    // hold every character set, so the set asked for does not change the face.
    SysFont(const std::string& faceName, ImageHost* app, int pointSize, int charSet);
    // The same face, size and style, without shadow or simulated bold.
    SysFont(const SysFont& other);
    SysFont& operator=(const SysFont&) = delete;
    ~SysFont() override;

    int StringWidth(const std::wstring& text) override;
    // y is the baseline. The text takes the colour's red, green and blue; its alpha is
    // the glyphs' coverage. Onto a surface image it is drawn untinted in the normal mode,
    // its box one pixel lower; onto any other image as the context draws images.
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect& clipRect) override;
    Font* Duplicate() const override;

    // The installed family that stands for the face asked for; empty when none was found.
    const std::string& GetFamily() const { return mFamily; }

    // Draws a black copy of the text one pixel right and down, under it.
    bool mDrawShadow = false;
    // Draws the text a second time one pixel to the right; the width does not change.
    bool mSimulateBold = false;

private:
    // Pixels of text: width x height words, colour and coverage alpha.
    void RenderText(const std::wstring& text, const Color& color, int width, uint32_t* pixels);
    void Open();

    ImageHost* mApp;
    std::unique_ptr<FreeTypeFace> mFace;
    std::string mFamily;
    std::string mFile;
    int mIndex = 0;
    int mPixelSize = 0;
    bool mEmbolden = false;
    bool mSlant = false;
    bool mUnderline = false;
};

// The character height in pixels that a point size asks for at a resolution: rounded
// as the system's multiply-divide rounds.
int PointsToPixels(int pointSize, int dotsPerInch);

} // namespace Dudi
