// The profile manager: lists the profiles and lets the player select one, create one or
// delete one. When no profile exists it opens the create-profile dialog by itself, so
// the player cannot leave without one.
#pragma once

#include "CGameDialog.h"

#include "widgets/ListListener.h"
#include "widgets/ScrollListener.h"
#include "widgets/ScrollbarWidget.h"

namespace Dudi
{

class ButtonWidget;
class ListWidget;

// A scroll bar drawn as its thumb image alone; the whole bar is the track.
class CScrollbarWidget : public ScrollbarWidget
{
public:
    CScrollbarWidget(int id, ScrollListener* listener, Image* thumb)
        : ScrollbarWidget(id, listener), mThumbImage(thumb)
    {
    }

    void Draw(Graphics* g) override;
    int GetThumbSize() override;

    Image* mThumbImage;
};

class CUserManagerDialog : public CGameDialog, public ListListener, public ScrollListener
{
public:
    enum ButtonId
    {
        kSelect = 1,
        kDelete = 2,
        kNew = 3,
        kClose = 4,
    };
    static constexpr int kListId = 1;
    static constexpr int kScrollbarId = 1;

    CUserManagerDialog(GameApp* app, Image* component);
    ~CUserManagerDialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Resize(int x, int y, int width, int height) override;
    void KeyDown(int key) override;
    // The dialog holds the focus, so the wheel comes here; it scrolls the list.
    void MouseWheel(int delta) override;
    void OnButtonClick(int id) override;
    void RenderImage() override;

    void ListClicked(int id, int index, int clickCount) override;
    void ScrollPositionChanged(int id, double position) override;

    // Fills the list again after the profiles changed.
    void RefreshList();

    ListWidget* GetList() const { return mList; }
    CScrollbarWidget* GetScrollbar() const { return mScrollbar; }
    ButtonWidget* GetButton(int id) const;

protected:
    void OnClosed() override {}
    Tip TipOf(DialogButton* button) override;
    void ShowChildren(bool visible) override;

private:
    // Adds the profiles, selects the active one and scrolls it into view.
    void FillList();
    // The name on the selected line; empty when none is selected.
    std::wstring SelectedName() const;
    // Renders the open look for the closing zoom and starts closing.
    void Close();

    Font* mButtonFont;
    ButtonWidget* mProfileButtons[3];
    ListWidget* mList;
    CScrollbarWidget* mScrollbar;
};

} // namespace Dudi
