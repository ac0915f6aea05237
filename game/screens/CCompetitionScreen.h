// The competition screen: eight levels against the computer opponent, seven numbered ones
// and the shark, each opened by winning a level of the map. It shares the main menu's sea
// (background pictures, swimmers, bubbles after the mouse) and fades its buttons while the
// mouse rests.
#pragma once

#include "CMainMenuScreen.h"

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class CButton;
class CParticleManager;
class CSwimmer;
class Font;
class GameApp;
class Image;

class CCompetitionScreen : public Widget, public ButtonListener
{
public:
    static constexpr int kCompetitionCount = 8;
    static constexpr int kBackId = 9;

    explicit CCompetitionScreen(GameApp* app);
    ~CCompetitionScreen() override;

    // The level file whose completion opens competition id (1 to 8), and the level file
    // the competition plays; empty for any other id.
    static std::string UnlockingLevel(int id);
    static std::string CompetitionLevel(int id);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void KeyDown(int key) override;
    void OnButtonClick(int id) override;
    void OnButtonEnter(int id) override;
    void OnButtonMouseMove(int id, int x, int y) override;
    void OnButtonDown(int id, int clickCount) override;
    void MouseDown(int x, int y, int clickCode) override;

    // Takes the screen and its buttons out of the manager and hands them to the
    // application's deferred deletion.
    void RemoveButtons();

    // Competition buttons 1 to 8, Back 9; null once the screen has left.
    CButton* GetButton(int id) const;
    float GetButtonAlpha() const { return mButtonAlpha; }
    size_t GetSwimmerCount() const { return mSwimmers.size(); }
    CParticleManager* GetParticles() const { return mParticles.get(); }
    // The plate drawn under competition id: locked, hovered or normal.
    Image* PlateOf(int id) const;

private:
    void GoBack();

    std::unique_ptr<CParticleManager> mParticles;
    GameApp* mApp;
    std::vector<MenuPicture> mBackground;
    std::vector<std::unique_ptr<CSwimmer>> mSwimmers;
    Font* mSmallFont;
    CButton* mButtons[kCompetitionCount + 1] = {};
    Image* mStar;
    Image* mPlateLocked;
    Image* mPlate;
    Image* mPlateOver;
    float mIdleTime = 0;
    float mButtonAlpha = 255;
};

} // namespace Dudi
