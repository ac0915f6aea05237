// The options dialog opened from the main menu: volumes that follow the sliders at once and
// reach the profiles file only when the dialog closes, the tips flag, Esc as a second OK,
// the delayed click of the sound slider, full screen, and the dialog's slider on its own.
#include "GameRun.h"

#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CMainMenuScreen.h"
#include "game/screens/CMySlider.h"
#include "game/screens/COptionsDialog.h"

#include "core/AppDataFolder.h"
#include "graphics/DDImage.h"
#include "graphics/MemoryImage.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "resources/ResourceManager.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class OptionsDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
        users = run.app.GetUserManager();
    }
    // Clicks Options and waits for the opening zoom to end.
    COptionsDialog* Open()
    {
        run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kOptions));
        auto* options = dynamic_cast<COptionsDialog*>(run.app.FindDialog(DialogId::Options));
        if (options)
            run.Updates(60);
        return options;
    }
    bool Closed()
    {
        return run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Options); }, 60);
    }
    int Clicks()
    {
        const int click = run.app.mResourceManager->GetSound("SOUND_BUTTON_CLICK");
        return int(std::count(run.app.mEffectsPlayed.begin(), run.app.mEffectsPlayed.end(), click));
    }

    GameRun run;
    CUserManager* users = nullptr;
};

// The buttons and sliders come and go with the zoom as the dialog is updated, drawn or
// not: a recorded run and its playback draw at other times, and a click must reach the
// same widgets in both.
TEST_F(OptionsDialog, ItsWidgetsTakeClicksOnlyWhileOpenWithoutBeingDrawn)
{
    run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kOptions));
    auto* options = dynamic_cast<COptionsDialog*>(run.app.FindDialog(DialogId::Options));
    ASSERT_NE(options, nullptr);
    // Opening: nothing takes a click yet.
    EXPECT_FALSE(options->GetOkButton()->mVisible);
    EXPECT_FALSE(options->GetMusicSlider()->mVisible);
    run.ClickCentre(options->GetOkButton());
    EXPECT_FALSE(options->IsClosing());
    while (options->GetTimer() < COptionsDialog::kCloseDuration)
        run.app.TryFrameUpdate();
    EXPECT_TRUE(options->GetOkButton()->mVisible);
    EXPECT_TRUE(options->GetMusicSlider()->mVisible);
    run.ClickCentre(options->GetOkButton());
    EXPECT_TRUE(options->IsClosing());
    EXPECT_FALSE(options->GetOkButton()->mVisible);
    EXPECT_FALSE(options->GetMusicSlider()->mVisible);
    EXPECT_TRUE(Closed());
}

TEST_F(OptionsDialog, VolumesFollowTheSlidersAndReachTheProfileWhenOkCloses)
{
    run.app.SetMusicLevel(0.8);
    run.app.SetEffectsLevel(0.8);
    const double kept = users->GetActiveUser()->mMusicVolume;
    ASSERT_NE(kept, 0.25);
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->GetMusicSlider()->mVisible);
    EXPECT_DOUBLE_EQ(options->GetMusicSlider()->mValue, 0.8);

    run.ClickSlider(options->GetMusicSlider(), 0.25);
    run.ClickSlider(options->GetSoundSlider(), 0.5);
    EXPECT_NEAR(run.app.GetMusicLevel(), 0.25, 0.01);
    EXPECT_NEAR(run.app.GetEffectsLevel(), 0.5, 0.01);
    // Kept in the profile only once the dialog has closed.
    EXPECT_DOUBLE_EQ(users->GetActiveUser()->mMusicVolume, kept);

    run.ClickCentre(options->GetOkButton());
    EXPECT_TRUE(run.app.FindDialog(DialogId::Options));
    ASSERT_TRUE(Closed());
    CUserManager saved(nullptr);
    saved.Load();
    ASSERT_NE(saved.GetActiveUser(), nullptr);
    EXPECT_NEAR(saved.GetActiveUser()->mMusicVolume, 0.25, 0.01);
    EXPECT_NEAR(saved.GetActiveUser()->mSoundVolume, 0.5, 0.01);
    EXPECT_EQ(saved.GetFlag("disable_tips"), 0);
}

TEST_F(OptionsDialog, TheTipsBoxStartsCheckedAndClearingItSwitchesTipsOff)
{
    ASSERT_EQ(users->GetFlag("disable_tips"), -1);
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    // The flag is made as soon as the dialog opens.
    EXPECT_EQ(users->GetFlag("disable_tips"), 0);
    EXPECT_TRUE(options->GetTipsBox()->IsChecked());

    const int before = Clicks();
    run.ClickCentre(options->GetTipsBox());
    EXPECT_FALSE(options->GetTipsBox()->IsChecked());
    EXPECT_EQ(Clicks(), before + 1);
    // The box is read only on closing.
    EXPECT_EQ(users->GetFlag("disable_tips"), 0);
    run.ClickCentre(options->GetOkButton());
    ASSERT_TRUE(Closed());
    EXPECT_EQ(users->GetFlag("disable_tips"), 1);

    // Shown again, the box says what the profile holds.
    options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->GetTipsBox()->IsChecked());
}

TEST_F(OptionsDialog, EscDuringTheOpeningZoomClosesAndAppliesLikeOk)
{
    run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kOptions));
    auto* options = dynamic_cast<COptionsDialog*>(run.app.FindDialog(DialogId::Options));
    ASSERT_NE(options, nullptr);
    run.Updates(10);
    const double kept = users->GetActiveUser()->mMusicVolume;
    ASSERT_NE(kept, 0.3);
    options->SliderValueChanged(COptionsDialog::kMusicSlider, 0.3);
    const int before = Clicks();
    run.Key(platform::VirtualKey::Escape);
    EXPECT_TRUE(options->IsClosing());
    EXPECT_FLOAT_EQ(options->GetTimer(), 0);
    run.Updates(49);
    EXPECT_TRUE(run.app.FindDialog(DialogId::Options));
    EXPECT_DOUBLE_EQ(users->GetActiveUser()->mMusicVolume, kept);
    ASSERT_TRUE(Closed());
    EXPECT_DOUBLE_EQ(users->GetActiveUser()->mMusicVolume, 0.3);
    EXPECT_EQ(users->GetFlag("disable_tips"), 0);
    // Esc closes without a click.
    EXPECT_EQ(Clicks(), before);
}

TEST_F(OptionsDialog, TheSoundSliderClicksAboutAFifteenthOfASecondAfterItsFirstChange)
{
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    ASSERT_GE(run.app.mResourceManager->GetSound("SOUND_BUTTON_CLICK"), 0);
    // One click on the track: one click, 0.15 s after the release.
    int before = Clicks();
    run.ClickSlider(options->GetSoundSlider(), 0.4);
    run.Updates(14);
    EXPECT_EQ(Clicks(), before);
    run.Updates(2);
    EXPECT_EQ(Clicks(), before + 1);
    run.Updates(30);
    EXPECT_EQ(Clicks(), before + 1);

    // A long drag, one change an update for a second: a click every 0.15 s, not one a change.
    before = Clicks();
    for (int i = 0; i < 100; ++i)
    {
        options->SliderValueChanged(COptionsDialog::kSoundSlider, i / 100.0);
        run.Updates(1);
    }
    EXPECT_EQ(Clicks(), before + 6);
    EXPECT_DOUBLE_EQ(run.app.GetEffectsLevel(), 0.99);
}

TEST_F(OptionsDialog, TheOkTipRisesUnderThePointerAndFallsWhileOkIsDisabled)
{
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    DialogButton* ok = options->GetOkButton();
    run.app.mWidgetManager->MouseMove(ok->mX + ok->mWidth / 2, ok->mY + ok->mHeight / 2);
    run.Updates(20);
    const float risen = options->GetHoverAlpha(0);
    EXPECT_GT(risen, 0);
    ok->SetDisabled(true);
    run.Updates(5);
    EXPECT_LT(options->GetHoverAlpha(0), risen);
}

TEST_F(OptionsDialog, AForcedFullScreenHidesTheBoxAndClosingKeepsIt)
{
    run.app.mForceFullScreen = true;
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->GetFullscreenBox()->mVisible);
    EXPECT_TRUE(options->GetTipsBox()->mVisible);
    options->GetFullscreenBox()->SetChecked(false, false);
    run.ClickCentre(options->GetOkButton());
    ASSERT_TRUE(Closed());
    EXPECT_EQ(run.app.mModeAsked, (std::vector<bool>{true, run.app.IsHardware3D(), false}));
    EXPECT_FALSE(run.app.mWindowed);
}

// The label that stands in for the hidden box is longer than the box's own: it is drawn
// smaller so as to end before the body's right margin, where no letter lies.
TEST_F(OptionsDialog, TheForcedFullScreenLabelEndsBeforeTheBodysMargin)
{
    run.app.mForceFullScreen = true;
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    run.Draw();
    MemoryImage* screen = run.app.mWidgetManager->mScreenImage;
    ASSERT_NE(screen, nullptr);
    const Checkbox* box = options->GetFullscreenBox();
    const int right = options->mX + options->mWidth;
    // Dark letters along the label's row on the light sheet: left of the margin, and none
    // inside it (the sheet's right edge lies 12 pixels in from the dialog's).
    auto darkIn = [&](int x0, int x1)
    {
        int dark = 0;
        for (int y = box->mY; y < box->mY + box->mHeight; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const uint32_t p = screen->GetBits()[y * screen->mWidth + x];
                dark += int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF) < 150;
            }
        return dark;
    };
    EXPECT_GT(darkIn(box->mX + 40, right - 30), 100);
    EXPECT_EQ(darkIn(right - 30, right - 12), 0);
}

TEST_F(OptionsDialog, TheFullScreenBoxFollowsAModeSwitchedElsewhere)
{
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    const bool startedWindowed = run.app.mWindowed;
    EXPECT_EQ(options->GetFullscreenBox()->IsChecked(), !startedWindowed);
    run.app.ChangeScreenMode(!startedWindowed, false, false);
    ASSERT_NE(run.app.mWindowed, startedWindowed);
    EXPECT_EQ(options->GetFullscreenBox()->IsChecked(), startedWindowed);
    // Toggling the box asks for the other mode when the dialog closes.
    run.ClickCentre(options->GetFullscreenBox());
    EXPECT_EQ(options->GetFullscreenBox()->IsChecked(), !startedWindowed);
    run.ClickCentre(options->GetOkButton());
    ASSERT_TRUE(Closed());
    EXPECT_EQ(run.app.mModeAsked,
              (std::vector<bool>{startedWindowed, run.app.IsHardware3D(), false}));
}

// The dialog has no 3-D control: closing it keeps the 3-D state, and the quit asks about
// acceleration only when something did switch it on during the run.
TEST_F(OptionsDialog, ClosingKeepsThe3DStateAndTheQuitAsksOnlyAfterARealSwitch)
{
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    boxes.Script(platform::BoxAnswer::No);
    ASSERT_FALSE(run.app.IsHardware3D());
    COptionsDialog* options = Open();
    ASSERT_NE(options, nullptr);
    run.ClickCentre(options->GetOkButton());
    ASSERT_TRUE(Closed());
    EXPECT_FALSE(run.app.IsHardware3D());
    run.app.AskAboutHardware3D();
    EXPECT_TRUE(boxes.History().empty()) << "asked about a switch the player never made";

    run.app.SetHardware3D(true, true);
    ASSERT_TRUE(run.app.IsHardware3D());
    run.app.AskAboutHardware3D();
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(boxes.History()[0].text.find("Hardware Acceleration was switched on"), 0u);
    platform::SetMessageBoxes(nullptr);
}

// The dialog's slider alone: a track 200 wide and a thumb 20 wide.
class DialogSlider : public testing::Test, public SliderListener
{
protected:
    DialogSlider() : slider(&track, &thumb, 7, this)
    {
        track.Create(200, 10);
        thumb.Create(20, 10);
        slider.Resize(0, 0, 200, 10);
    }
    void SliderValueChanged(int id, double value) override
    {
        EXPECT_EQ(id, 7);
        heard.push_back(value);
    }

    DDImage track;
    DDImage thumb;
    CMySlider slider;
    std::vector<double> heard;
};

TEST_F(DialogSlider, APressOffTheThumbJumpsThereAndIsHeardOnRelease)
{
    slider.SetValue(0.0);
    slider.MouseDown(150, 5, 1);
    EXPECT_DOUBLE_EQ(slider.mValue, 0.75);
    EXPECT_FALSE(slider.mDragging);
    EXPECT_TRUE(heard.empty());
    slider.MouseUpAnyButton(150, 5);
    EXPECT_EQ(heard, std::vector<double>{0.75});
}

TEST_F(DialogSlider, APressOnTheThumbDragsItFromWhereItWasTaken)
{
    // At 0.5 the thumb spans 90..109.
    slider.SetValue(0.5);
    slider.MouseDown(95, 5, 1);
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mGrabOffsetX, 5);
    EXPECT_DOUBLE_EQ(slider.mValue, 0.5);
    slider.MouseDrag(5 + 45, 5);
    EXPECT_DOUBLE_EQ(slider.mValue, 0.25);
    EXPECT_EQ(heard, std::vector<double>{0.25});
    // The thumb's far edge is outside it.
    slider.MouseUpAnyButton(50, 5);
    slider.MouseDown(int(0.25 * 180) + 20, 5, 1);
    EXPECT_FALSE(slider.mDragging);
}

} // namespace
