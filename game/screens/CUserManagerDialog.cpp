// The profile manager dialog and its image scroll bar.
#include "CUserManagerDialog.h"

#include "GameApp.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CSoundPlayer.h"

#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "platform/window/WinCodes.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"
#include "widgets/ListWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Dudi
{

void CScrollbarWidget::Draw(Graphics* g)
{
    // Without a thumb image the bar draws nothing; otherwise the thumb is drawn at its scaled
    // image size at GetThumbPosition.
    if (!mThumbImage)
        return;
    const float s = gUIScale;
    g->DrawImageStretched(mThumbImage, 0, GetThumbPosition(), int(mThumbImage->GetWidth() * s),
                          int(mThumbImage->GetHeight() * s));
}

int CScrollbarWidget::GetThumbSize()
{
    // The thumb's size is its image's scaled width, or 0 without an image.
    return mThumbImage ? int(mThumbImage->GetWidth() * gUIScale) : 0;
}

CUserManagerDialog::CUserManagerDialog(GameApp* app, Image* component)
    : CGameDialog(app, component, DialogId::UserManager, "FONT_TEXT_DIALOGS", false, false),
      mButtonFont(app->GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL")),
      mList(new ListWidget(kListId, app->GetScaledFont("FONT_TEXT_MAIN_MENU"), this)),
      mScrollbar(
          new CScrollbarWidget(kScrollbarId, this, app->GetResImage("IMAGE_SLIDER_THUMB_PROFILES")))
{
    // Button i gets id kSelect + i and label text labels[i]. GetButton maps ids from kSelect to
    // kNew back to this array, and kClose to the cancel button.
    const int labels[3] = {1090, 1091, 1092};
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new ButtonWidget(kSelect + i, this);
        button->mLabel = app->GetText(labels[i]);
        button->mButtonImage = app->GetResImage("IMAGE_PROFILES_BUTTON");
        button->mOverImage = app->GetResImage("IMAGE_PROFILES_BUTTON_OVER");
        button->mDownImage = app->GetResImage("IMAGE_PROFILES_BUTTON_CLICKED");
        button->SetFont(mButtonFont);
        button->SetColor(ButtonColor::Label, Color(0, 0, 0));
        button->SetColor(ButtonColor::LabelHilite, Color(0, 50, 255));
        button->mHandCursor = false;
        mProfileButtons[i] = button;
    }
    mCancel = MakeButton(kClose, "IMAGE_DIALOG_BUTTON_CANCEL");
    mList->mDrawOutline = false;
    mList->mJustify = 1;
    mList->mSelectImage = app->GetResImage("IMAGE_PROFILES_SELECTION_LINE");
    mList->mSelectImageScale = gUIScale;
    // All children start hidden; Update calls ShowChildrenWhileOpen each time to set their
    // visibility.
    ShowChildren(false);
}

CUserManagerDialog::~CUserManagerDialog()
{
    for (ButtonWidget* button : mProfileButtons)
        delete button;
    delete mList;
    delete mScrollbar;
}

ButtonWidget* CUserManagerDialog::GetButton(int id) const
{
    if (id == kClose)
        return mCancel;
    return id >= kSelect && id <= kNew ? mProfileButtons[id - kSelect] : nullptr;
}

void CUserManagerDialog::Resize(int x, int y, int width, int height)
{
    Dialog::Resize(x, y, width, height);
    const float s = gUIScale;
    // The buttons' heights are screen positions: they fit the dialog centred on the screen.
    const float rows[3] = {467, 552, 510};
    // Each row is the matching RenderImage row plus 163 unscaled units (467 against 304, 552
    // against 389, 510 against 347), so button 2 sits between buttons 0 and 1.
    for (int i = 0; i < 3; ++i)
    {
        ButtonWidget* button = mProfileButtons[i];
        if (!button->mButtonImage)
            continue;
        const int w = int(button->mButtonImage->GetWidth() * s);
        const int h = int(button->mButtonImage->GetHeight() * s);
        button->Resize(x + width / 2 - w / 2, int(rows[i] * s), w, h);
    }
    if (mCancel->mButtonImage)
        mCancel->Resize(int(x + width - 45 * s), y + 5, int(mCancel->mButtonImage->GetWidth() * s),
                        int(mCancel->mButtonImage->GetHeight() * s));
    // The list and the scrollbar use the same offsets from the dialog's corner as in RenderImage,
    // so the rendered sheet lines up with the live widgets.
    mList->Resize(int(35 * s + x), int(70 * s + y), int(width - 90 * s), int(196 * s));
    const int thumbWidth =
        mScrollbar->mThumbImage ? int(mScrollbar->mThumbImage->GetWidth() * s) : 0;
    mScrollbar->Resize(int(x + width - 56 * s), int(y + 67 * s), thumbWidth, int(218 * s));
}

void CUserManagerDialog::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    for (ButtonWidget* button : mProfileButtons)
        manager->AddWidget(button);
    manager->AddWidget(mList);
    manager->AddWidget(mScrollbar);
    // The list is linked to the scrollbar and filled each time the dialog is added.
    mList->mScrollbar = mScrollbar;
    FillList();
}

void CUserManagerDialog::RemovedFromManager(WidgetManager* manager)
{
    CGameDialog::RemovedFromManager(manager);
    for (ButtonWidget* button : mProfileButtons)
        manager->RemoveWidget(button);
    manager->RemoveWidget(mList);
    manager->RemoveWidget(mScrollbar);
}

void CUserManagerDialog::ShowChildren(bool visible)
{
    CGameDialog::ShowChildren(visible);
    for (ButtonWidget* button : mProfileButtons)
        button->SetVisible(visible);
    mList->SetVisible(visible);
    mScrollbar->SetVisible(visible);
}

void CUserManagerDialog::FillList()
{
    CUserManager* users = mApp->GetUserManager();
    // Lines are only appended here, which is why RefreshList clears the list first.
    for (int i = 0; i < users->GetUserCount(); ++i)
        mList->AddLine(users->GetUser(i)->mName, true);
    const int index = mList->GetLineIdx(users->GetActiveUserName());
    mList->SetSelect(index);
    mScrollbar->SetValue(std::max(index - 4, 0));
}

void CUserManagerDialog::RefreshList()
{
    mList->RemoveAll();
    FillList();
}

std::wstring CUserManagerDialog::SelectedName() const
{
    const int index = mList->mSelectIdx;
    // An empty name means nothing is selected: Select then only closes, and Delete does nothing.
    if (index < 0 || index >= int(mList->mLines.size()))
        return std::wstring();
    return mList->mLines[size_t(index)];
}

void CUserManagerDialog::Update()
{
    Dialog::Update();
    MarkDirty();
    mTimer += 0.01f;
    ShowChildrenWhileOpen();
    // Once closing, the dialog leaves after kCloseDuration on the restarted timer.
    if (mClosing && mTimer >= kCloseDuration)
    {
        mApp->CloseDialog(this);
        return;
    }
    if (mTimer < kCloseDuration)
        return;
    // Nothing else happens until the opening zoom ends. With no profiles left, a create dialog is
    // forced open unless one already is.
    if (mApp->GetUserManager()->GetUserCount() == 0 && !mApp->FindDialog(DialogId::CreateUser))
        mApp->ShowCreateUserDialog();
    // Hover effects pause while closing, and while the create or delete dialog is open.
    if (mClosing || mApp->FindDialog(DialogId::CreateUser) ||
        mApp->FindDialog(DialogId::DeleteUser))
        return;
    UpdateHoverAlphas();
}

void CUserManagerDialog::MouseWheel(int delta)
{
    // Wheel turns go to the list only while it is shown.
    if (mList->mVisible)
        mList->MouseWheel(delta);
}

void CUserManagerDialog::Close()
{
    // The current sheet is rendered before the timer restarts, so the closing zoom shows the
    // dialog as it was.
    RenderImage();
    mTimer = 0;
    mClosing = true;
    ShowChildrenWhileOpen();
}

void CUserManagerDialog::KeyDown(int key)
{
    if (key == platform::VirtualKey::Escape && !mClosing)
        Close();
}

void CUserManagerDialog::OnButtonClick(int id)
{
    // Every click plays the sound, even one that ends up doing nothing.
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    switch (id)
    {
    case kSelect:
    {
        const std::wstring name = SelectedName();
        if (!name.empty())
            mApp->GetUserManager()->SetActiveUser(name, true);
        Close();
        break;
    }
    case kNew:
        mApp->ShowCreateUserDialog();
        RenderImage();
        break;
    case kDelete:
    {
        const std::wstring name = SelectedName();
        if (name.empty())
            break;
        mApp->ShowDeleteUserDialog(name);
        RenderImage();
        break;
    }
    case kClose:
        Close();
        break;
    default:
        break;
    }
}

void CUserManagerDialog::RenderImage()
{
    if (!mRenderContext)
        return;
    const float s = gUIScale;
    // The translation is reset so the sheet is drawn at dialog-local positions.
    mRenderContext->mTransX = 0;
    mRenderContext->mTransY = 0;
    DrawComponent(mRenderContext.get());
    auto renderAt = [this](Widget* widget, float x, float y)
    { RenderWidgetAt(widget, int(x), int(y)); };
    Image* select = mProfileButtons[0]->mButtonImage;
    const int x0 = mWidth / 2 - (select ? int(select->GetWidth() * s) : 0) / 2;
    // Button 0 is drawn at the top, button 2 in the middle and button 1 at the bottom, the same
    // order as the rows in Resize.
    renderAt(mProfileButtons[0], float(x0), 304 * s);
    renderAt(mProfileButtons[2], float(x0), 347 * s);
    renderAt(mProfileButtons[1], float(x0), 389 * s);
    renderAt(mCancel, mWidth - 45 * s, 5);
    renderAt(mScrollbar, mWidth - 56 * s, 67 * s);
    renderAt(mList, 35 * s, 70 * s);
}

void CUserManagerDialog::ListClicked(int id, int index, int clickCount)
{
    // Only single clicks select; other click counts change nothing.
    if (id == kListId && clickCount == 1)
        mList->SetSelect(index);
}

void CUserManagerDialog::ScrollPositionChanged(int id, double position)
{
    if (id == kScrollbarId)
        mList->ScrollPositionChanged(id, position);
}

CGameDialog::Tip CUserManagerDialog::TipOf(DialogButton* /*button*/)
{
    // Every button shows tip text 1140.
    return Tip{1140, 40, 55};
}

} // namespace Dudi
