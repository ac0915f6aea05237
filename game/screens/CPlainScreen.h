// A plain screen of the menus with a single way back to the main menu: what Play and
// Competition open while their own screens are not part of the game.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

namespace Dudi
{

class CButton;
class GameApp;

class CPlainScreen : public Widget, public ButtonListener
{
public:
    explicit CPlainScreen(GameApp* app);
    ~CPlainScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void KeyDown(int key) override;
    void OnButtonClick(int id) override;

    CButton* GetBackButton() const { return mBack; }

private:
    // Leaves the screen and asks for the main menu.
    void GoBack();

    GameApp* mApp;
    CButton* mBack;
};

} // namespace Dudi
