// The main menu: the first screen of every run and the hub the player comes back to.
// At the first showing of a run it plays up to three logos on white; then an animated
// sea (background pictures from "data/mainMenu.xml", swimming creatures, bubbles after
// the mouse), four menu buttons, the profiles button with the active profile's name, and
// buttons that fade out while the player is idle. It opens the profile manager and, as
// long as no profile exists, the create-profile dialog.
#pragma once

#include "game/text/FittedFont.h"

#include "graphics/Color.h"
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
class DDImage;
class Font;
class GameApp;
class Graphics;
class Image;

// A picture of a background: drawn behind the swimmers, or in front of them with
// afterFish; x and y are its top-left corner in logical pixels.
struct MenuPicture
{
    Image* mImage = nullptr;
    bool mAfterFish = false;
    float mX = 0;
    float mY = 0;
};

// Reads the "BackgroundObjects" of the menu file; with textColor, the root's
// "text_color" ("r g b", exactly three values) replaces its red, green and blue. A
// missing or broken file reads nothing.
std::vector<MenuPicture> ReadMenuBackground(GameApp* app, const std::string& path,
                                            Color* textColor);

// The sea creatures of a menu screen: one, and one more for every five levels the active
// profile has completed.
std::vector<std::unique_ptr<CSwimmer>> MakeMenuSwimmers(GameApp* app);
// The sea of a menu screen: the background pictures behind the swimmers, the swimmers, the
// pictures in front of them (afterFish) and the bubbles.
void DrawMenuSea(Graphics* g, const std::vector<MenuPicture>& background,
                 const std::vector<std::unique_ptr<CSwimmer>>& swimmers,
                 CParticleManager* particles);

// Takes a screen's buttons (null ones skipped) out of the manager.
void RemoveScreenButtons(WidgetManager* manager, CButton* const* buttons, size_t count);
// Takes the screen out of the manager and hands it and its buttons to the application's
// deferred deletion; the button pointers are cleared.
void LeaveScreen(GameApp* app, Widget* screen, CButton** buttons, size_t count);

// Where a menu screen last saw the mouse, in logical pixels.
struct BubbleTrail
{
    bool mKnown = false;
    int mX = 0;
    int mY = 0;
};
// A burst of bubbles where the mouse is, when it has moved more than 15 logical pixels
// (across plus down) since the last move; x and y are screen pixels.
void FollowMouseWithBubbles(GameApp* app, CParticleManager* particles, BubbleTrail& trail, int x,
                            int y);

// The logos play once per run; the menu text's colour comes from the menu file.
extern bool gShowLogos;
extern Color gMenuTextColor;
extern const Color gButtonLabelColor;
extern const Color gButtonLabelHiliteColor;

class CMainMenuScreen : public Widget, public ButtonListener
{
public:
    enum ButtonId
    {
        kQuit = 1,
        kPlay = 2,
        kCompetition = 4,
        kOptions = 5,
    };

    explicit CMainMenuScreen(GameApp* app);
    ~CMainMenuScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCode) override;
    void MouseUp(int x, int y, int clickCode) override;
    void OnButtonClick(int id) override;
    void OnButtonEnter(int id) override;

    // Takes the screen and its buttons out of the manager and hands them to the
    // application's deferred deletion.
    void RemoveButtons();

    CButton* GetButton(int id) const;
    float GetButtonAlpha() const { return mButtonAlpha; }
    float GetOverlayAlpha() const { return mOverlayAlpha; }
    bool IsProfilesHovered() const { return mProfilesHover; }
    size_t GetSwimmerCount() const { return mSwimmers.size(); }
    const std::vector<MenuPicture>& GetBackground() const { return mBackground; }
    CParticleManager* GetParticles() const { return mParticles.get(); }

private:
    // One step of the logo sequence; true when it is over.
    bool UpdateLogos();
    bool NextLogo();
    void FillOverlay();
    void SetButtonsVisible(bool visible);
    void UpdateProfilesHover();
    void OpenProfileManager();
    void OpenOptions();
    // A font that fits the text between the profiles panel's rims.
    Font* FitOnPanel(Font* font, const std::wstring& text, FittedFont& fitted);

    std::unique_ptr<CParticleManager> mParticles;
    GameApp* mApp;
    Font* mMenuFont;
    Font* mSmallFont;
    // Smaller copies of the menu fonts for a greeting, or a hint to change the profile,
    // too wide for the profiles panel.
    FittedFont mGreetingFont;
    FittedFont mChangeFont;
    Image* mPanel;
    CButton* mButtons[4] = {};
    std::vector<std::unique_ptr<CSwimmer>> mSwimmers;
    std::vector<MenuPicture> mBackground;
    float mOverlayAlpha = 255;
    float mLogoHoldTime = 0;
    int mLogoPhase = 0;
    Image* mLogos[3];
    Image* mMenuLogo;
    Image* mCurrentLogo;
    std::unique_ptr<DDImage> mOverlay;
    bool mProfilesHover = false;
    float mProfilesTimer = -1;
    Image* mProfilesImages[3];
    float mIdleTime = 0;
    float mButtonAlpha = 255;
};

} // namespace Dudi
