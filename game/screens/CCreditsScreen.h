// The credits as a screen of their own, for the end of the game: the credits roll over
// the menu's sea. When the roll is over, or at a click or Escape, the player goes on to
// the level map.
#pragma once

#include "widgets/Widget.h"

#include <memory>

namespace Dudi
{

class CCreditsRoll;
class GameApp;

class CCreditsScreen : public Widget
{
public:
    explicit CCreditsScreen(GameApp* app);
    ~CCreditsScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void MouseDown(int x, int y, int clickCode) override;

    CCreditsRoll& GetRoll() { return *mRoll; }

private:
    // Takes the screen away and asks for the level map; once only.
    void Leave();

    GameApp* mApp;
    std::unique_ptr<CCreditsRoll> mRoll;
    bool mLeft = false;
};

} // namespace Dudi
