// The toolkit's push button: an id, a label and either images for its looks (whole
// images or cells of one image) or a drawn bevelled frame. It tells its listener of
// presses, clicks, holds and the mouse passing over it; the over look can fade in and
// out over a number of updates.
#pragma once

#include "ButtonListener.h"
#include "Widget.h"

#include <string>

namespace Dudi
{

class Font;
class Image;

// Entries of a button's colour table.
namespace ButtonColor
{
constexpr int Label = 0;
constexpr int LabelHilite = 1;
constexpr int DarkEdge = 2;
constexpr int LightEdge = 3;
constexpr int MediumEdge = 4;
constexpr int Face = 5;
constexpr int Count = 6;
} // namespace ButtonColor

class ButtonWidget : public Widget
{
public:
    // The listener is not owned and must outlive the button.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;

    // A cell of mButtonImage when the cell has a width (the image argument and x, y are
    // then unused), else the whole image stretched over the button from (x, y).
    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y);
    // Keeps a copy of the font.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();

    // Whether a look has its whole image or its cell.
    bool HaveButtonImage(Image* image, const Rect& cell) const;

    int mId;
    std::wstring mLabel;
    int mLabelJustify = 0; // 0 centred, 1 right-aligned, other values left-aligned
    Font* mFont = nullptr; // the button's own copy
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false; // the pressed and released looks swapped
    bool mNoDraw = false;
    bool mFrameNoDraw = false; // the drawn frame leaves all but the label out
    ButtonListener* mListener;
    double mOverAlpha = 0.0;             // strength of the over look, 0 to 1
    double mOverAlphaFadeOutSpeed = 0.0; // per update; 0 does not fade
    double mOverAlphaFadeInSpeed = 0.0;

protected:
    // Where the label's baseline starts: centred, right-aligned or at the left edge,
    // and vertically centred on the ascent; (0, 0) without a font.
    Point LabelPosition();
    // The looks of a released button in the image style.
    void DrawReleasedImages(Graphics* g);
    // The over look drawn with the current fade over what lies below it.
    void SetOverFadeColor(Graphics* g) const;
    bool HasOverLook() const { return HaveButtonImage(mOverImage, mOverRect); }
    bool LabelColorsDiffer();

private:
    void DrawFrame(Graphics* g, bool pressed);
};

// The system font that buttons and dialogs without fonts of their own make.
Font* MakeDefaultWidgetFont(int pointSize, int charSet);

} // namespace Dudi
