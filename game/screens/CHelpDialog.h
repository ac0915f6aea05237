// The game's help bubble: a speech-bubble picture with a justified text, an OK button and
// a box for keeping tips on. It stands centred, hangs by one corner from a point, or
// points at a grid cell; anchored, its picture is the one for the screen quarter of the
// anchor, so that it always opens toward the middle. Without its OK button it waits for
// a click on the cell it points at and marks that cell with a pulsing marker.
#pragma once

#include "CGameDialog.h"

#include "game/boards/HelpBubble.h"
#include "game/rules/LevelSettings.h"

#include "widgets/CheckboxListener.h"

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class CCell;
class Checkbox;

class CHelpDialog : public CGameDialog, public CheckboxListener, public HelpBubble
{
public:
    CHelpDialog(GameApp* app, Image* image, const std::wstring& text);
    ~CHelpDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    Rect GetInsetRect() override;
    void OnButtonClick(int id) override;
    void RenderImage() override;

    void SetImageName(const std::string& base) override { mImageName = base; }
    // The help step that runs when the bubble closes.
    void SetLinkTo(const std::string& step) override { mLinkTo = step; }
    // Pictures by resource id, drawn inside the bubble at their places.
    void SetPictures(const std::vector<HelpPicture>& pictures) override { mPictures = pictures; }
    void SetTargetCell(CCell* cell) override;
    // Hangs the bubble by the corner of the anchor's screen quarter from (x, y), in
    // layout units; (-1, -1) leaves it where it is.
    void SetAnchor(float x, float y) override;
    // Places the bubble's pointing corner just off the target cell.
    void AnchorToCell() override;
    // The bubble closes on a click on its target cell instead of on OK.
    void HideOkButton() override;
    void LayOutAgain() override { Resize(mX, mY, mWidth, mHeight); }
    void SetFont(Font* font) { mTextFont = font; }
    void SetTop(int y) override { Resize(mX, y, mWidth, mHeight); }

    // "LEFT_UP", "LEFT_DOWN", "RIGHT_UP" or "RIGHT_DOWN" for a point in screen pixels.
    static std::string GetQuadrantName(float x, float y);
    Image* LoadCornerImage(float x, float y);

    const std::wstring& GetText() const { return mText; }
    bool IsAnchored() const { return mAnchored; }
    const std::string& GetLinkTo() const { return mLinkTo; }
    CCell* GetTargetCell() const { return mTargetCell; }
    bool WaitsForCellClick() const { return mClickCellMode; }
    bool TipsTicked() const;
    Checkbox* GetTipsBox() const { return mTipsBox.get(); }
    float GetTipsHoverAlpha() const { return mTipsHoverAlpha; }
    float GetMarkerAlpha() const { return mMarkerAlpha; }

protected:
    void OnClosed() override;
    void DrawBody(Graphics* g) override;
    Tip TipOf(DialogButton* button) override;
    void PlaceChildren(int x, int y, int width) override;
    void ShowChildren(bool visible) override;

private:
    // Picture, background objects and text, in the dialog's own coordinates.
    void DrawContents(Graphics* g);
    void LayOutText();
    int TipsBoxTop() const;
    void StartHelpClose();

    std::string mImageName;
    float mTipsHoverAlpha = 0;
    std::unique_ptr<Checkbox> mTipsBox;
    std::string mLinkTo;
    std::wstring mText;
    int mLineCount = 0;
    Font* mTextFont;
    bool mAnchored = false;
    CCell* mTargetCell = nullptr;
    float mAnchorX = -1;
    float mAnchorY = -1;
    std::vector<HelpPicture> mPictures;
    int mTextTop = 0;
    int mLineHeight;
    bool mClickCellMode = false;
    float mMarkerSpin = 0;
    float mMarkerAlpha = 0;
    float mBob = 0;
    int mBobDirection = 1;
};

} // namespace Dudi
