// The one-button dialogs that a board opens when play cannot go on: the level is lost
// (OK restarts it) or no move is left (OK reshuffles the cells and resumes). Space and
// Escape act as OK.
#pragma once

#include "CGameDialog.h"

#include <string>

namespace Dudi
{

class CMessageDialog : public CGameDialog
{
public:
    CMessageDialog(GameApp* app, int dialogId, int textId);

    void KeyDown(int key) override;
    void OnButtonClick(int id) override;
    // Replaces the message; the number of lines it takes at the dialog's width.
    int SetMessage(const std::wstring& message);
    int GetLineCount() const { return mLineCount; }
    const std::wstring& GetMessage() const { return mMessage; }

protected:
    void DrawBody(Graphics* g) override;
    void PlaceChildren(int x, int y, int width) override;
    Tip TipOf(DialogButton* button) override;

private:
    int MeasureLines();

    std::wstring mMessage;
    int mLineCount = 0;
};

class CLoseDialog : public CMessageDialog
{
public:
    explicit CLoseDialog(GameApp* app);

protected:
    void OnClosed() override;
};

class CNoTurnsDialog : public CMessageDialog
{
public:
    explicit CNoTurnsDialog(GameApp* app);

protected:
    void OnClosed() override;
};

} // namespace Dudi
