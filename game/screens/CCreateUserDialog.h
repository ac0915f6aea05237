// Asks for the name of a new profile and creates it: at most eight characters, not empty
// and not the name of another profile. While no profile exists its Cancel is disabled,
// so a profile must be created.
#pragma once

#include "CGameDialog.h"

#include "widgets/EditListener.h"

namespace Dudi
{

class EditWidget;

class CCreateUserDialog : public CGameDialog, public EditListener
{
public:
    static constexpr int kNameFieldId = 1;
    static constexpr int kMaxNameLength = 8;

    CCreateUserDialog(GameApp* app, Image* component);
    ~CCreateUserDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void OnButtonClick(int id) override;
    void RenderImage() override;

    bool EditAllowKey(int id, int keyCode) override;
    bool EditTextChanged(int id, const std::wstring& text) override;

    EditWidget* GetNameField() const { return mNameField; }
    bool IsNameTaken() const { return mNameTaken; }

protected:
    void OnClosed() override;
    // A profile is made or deleted only while the player can see the dialog.
    bool WaitsWhileInactive() const override { return true; }
    void DrawBody(Graphics* g) override;
    Tip TipOf(DialogButton* button) override;
    void PlaceChildren(int x, int y, int width) override;
    void DrawWhileAnimating(Graphics* g) override;
    void ShowChildren(bool visible) override;
    bool TipRises(DialogButton* button) override;

private:
    EditWidget* mNameField;
    bool mNameTaken = false;
};

// Draws a dialog's zoom from its own draw: over the whole screen, at the dialog's place.
void DrawOwnZoom(CGameDialog* dialog, Graphics* g, int screenWidth, int screenHeight);

} // namespace Dudi
