// The settings of the main menu: music and sound volumes that change as the sliders
// move, full screen and tips. There is no cancel: OK and Esc both close the dialog, and
// on closing the screen mode is switched, the volumes are stored in the active profile
// and the tips setting is kept in the profile's "disable_tips" flag.
#pragma once

#include "CGameDialog.h"

#include "game/text/FittedFont.h"

#include "widgets/CheckboxListener.h"
#include "widgets/SliderListener.h"

namespace Dudi
{

class Checkbox;
class CMySlider;

class COptionsDialog : public CGameDialog, public CheckboxListener, public SliderListener
{
public:
    enum ControlId
    {
        kOk = 1,
        kFullscreenBox = 4,
        kTipsBox = 5,
        kMusicSlider = 7,
        kSoundSlider = 8,
    };

    COptionsDialog(GameApp* app, Image* background);
    ~COptionsDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void KeyDown(int key) override;
    void OnButtonClick(int id) override;
    void RenderImage() override;
    void SliderValueChanged(int id, double value) override;
    void CheckboxChecked(int id, bool checked) override;
    // Shows the current screen mode; the application calls it after every mode change.
    void SyncFullscreenBox();

    Checkbox* GetFullscreenBox() const { return mFullscreenBox; }
    Checkbox* GetTipsBox() const { return mTipsBox; }
    CMySlider* GetMusicSlider() const { return mMusicSlider; }
    CMySlider* GetSoundSlider() const { return mSoundSlider; }

protected:
    void OnClosed() override;
    void DrawBody(Graphics* g) override;
    Tip TipOf(DialogButton* button) override;
    void PlaceChildren(int x, int y, int width) override;
    void ShowChildren(bool visible) override;
    bool TipRises(DialogButton* button) override;

private:
    Checkbox* MakeBox(int id);
    CMySlider* MakeSlider(int id, double value);
    bool FullscreenForced() const;
    // Each control at its place inside a dialog at the origin.
    int SliderX(int width) const;
    int SliderY(bool music) const;

    Checkbox* mFullscreenBox;
    Checkbox* mTipsBox;
    CMySlider* mMusicSlider;
    CMySlider* mSoundSlider;
    float mPreviewTime = 0;
    bool mPreviewPending = false;
    // The boxes' labels, each fitted between its box and the body's right margin.
    FittedFont mFullscreenLabelFont;
    FittedFont mTipsLabelFont;
};

} // namespace Dudi
