// The results sheet after a won level without an opponent: it counts up the level's
// time, then its score, fades in the medal earned, and OK takes the player back to the
// level map. A click on the sheet jumps to the end of the count.
#pragma once

#include "CGameDialog.h"

#include <string>

namespace Dudi
{

class CStatsDialog : public CGameDialog
{
public:
    CStatsDialog(GameApp* app, Image* component);

    void SetResults(float playTime, int score, const std::wstring& medal);
    void Update() override;
    void MouseDown(int x, int y, int clickCode) override;
    void KeyDown(int /*key*/) override {}
    void OnButtonClick(int id) override;

    int GetCountState() const { return mState; }
    float GetShownTime() const { return mShownTime; }
    float GetShownScore() const { return mShownScore; }
    float GetMedalAlpha() const { return mMedalAlpha; }

    // "m:ss" of a time in seconds.
    static std::wstring FormatTime(float seconds);

protected:
    void OnClosed() override;
    void DrawBody(Graphics* g) override;
    void PlaceChildren(int x, int y, int width) override;
    void RenderImage() override;
    Tip TipOf(DialogButton* button) override;

private:
    // Ends the count at once with the full values and the medal shown.
    void SkipCount();
    void DrawRows(Graphics* g, int medalAlpha);

    Font* mStatsFont;
    Font* mHeaderFont;
    float mTimeToCount = 0;
    float mScoreToCount = 0;
    float mTotalTime = 0;
    float mTotalScore = 0;
    std::wstring mMedal;
    float mShownTime = 0;
    float mShownScore = 0;
    float mTimeStep = 0;
    float mScoreStep = 0;
    int mState = 0;
    float mMedalAlpha = 0;
};

} // namespace Dudi
