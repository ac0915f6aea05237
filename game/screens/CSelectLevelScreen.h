// The level map: one icon per level of "data/levels.xml" over the map picture. Finished
// levels show their medal, the first unfinished one pulses and the later ones are
// locked. A click on an open level or on Next starts a level, Back and Escape return to
// the main menu; a profile's first visit goes straight into the tutorial level. Left
// alone, the buttons and the far icons fade away.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

#include <string>
#include <vector>

namespace Dudi
{

class CButton;
class Font;
class GameApp;
class Image;

struct LevelMapEntry
{
    float x = 0;
    float y = 0;
    std::string levelFile;
    float scale = 1.0f;
    float alpha = 255;
    // The level is played against the computer.
    bool competition = false;
};

// The levels of the map file in order, read through the file layer (a mounted archive
// serves it); none when it cannot be opened, those before the fault when it is broken.
std::vector<LevelMapEntry> ReadLevelMap(const std::string& path);

class CSelectLevelScreen : public Widget, public ButtonListener
{
public:
    static constexpr int kNextId = 1;
    static constexpr int kBackId = 2;

    explicit CSelectLevelScreen(GameApp* app);
    ~CSelectLevelScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCount) override;
    void KeyDown(int key) override;
    void OnButtonClick(int id) override;
    void OnButtonEnter(int id) override;

    // Leaves the screen; it is deleted after the update.
    void RemoveButtons();

    const std::vector<LevelMapEntry>& GetLevels() const { return mLevels; }
    const std::string& GetCurrentLevel() const { return mCurrentLevel; }
    const std::string& GetHoveredLevel() const { return mHoveredLevel; }
    CButton* GetNextButton() const { return mNext; }
    CButton* GetBackButton() const { return mBack; }
    bool IsLevelFileMissing() const { return mLevelFileMissing; }
    float GetButtonAlpha() const { return mButtonAlpha; }

private:
    // Which icon the level shows: its rank once won, the current level's, or locked.
    Image* IconOf(size_t index, bool& locked);
    // The current level (the first one not won) and the level under the pointer, found
    // from the profile and the pointer when the map opens, on each update and as the
    // pointer moves: what a click starts never depends on when the map was last drawn.
    void FindLevels();
    void UpdateScales();
    // The help bubble about the competitions, centred on the screen.
    void ShowCompetitionHelp();
    void StartLevel(const std::string& levelFile);

    GameApp* mApp;
    Image* mBackground;
    Font* mSmallFont;
    Font* mHintFont;
    float mTipAlpha = 0;
    CButton* mNext;
    CButton* mBack;
    std::string mHoveredLevel;
    std::string mCurrentLevel;
    int mCurrentIndex = -10;
    int mPulseDirection = 1;
    std::vector<LevelMapEntry> mLevels;
    float mMouseX = 0;
    float mMouseY = 0;
    float mIdleTime = 0;
    Image* mNextUnderlay;
    bool mLevelFileMissing = false;
    float mButtonAlpha = 255;
};

} // namespace Dudi
