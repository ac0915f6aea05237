// Asks before a named profile is deleted.
#pragma once

#include "CGameDialog.h"

namespace Dudi
{

// The text with its first "%s" (or "%ls") replaced by the value; a text that names no
// placeholder stays as it is. Texts come from the data files and never reach a format.
std::wstring FillPlaceholder(const std::wstring& text, const std::wstring& value);

class CDeleteUserDialog : public CGameDialog
{
public:
    CDeleteUserDialog(GameApp* app, const std::wstring& name, Image* component);

    const std::wstring& GetMessage() const { return mMessage; }

protected:
    void OnClosed() override;
    // A profile is made or deleted only while the player can see the dialog.
    bool WaitsWhileInactive() const override { return true; }
    void DrawBody(Graphics* g) override;
    Tip TipOf(DialogButton* button) override;
    void DrawWhileAnimating(Graphics* g) override;

private:
    std::wstring mName;
    std::wstring mMessage;
};

} // namespace Dudi
