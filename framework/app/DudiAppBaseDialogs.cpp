// The dialogs on screen, registered by an id the application chooses: each is in the
// widget manager while registered, a modal one as its base modal widget.
#include "DudiAppBase.h"

#include "widgets/Dialog.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Dudi
{

// The dialog is created without a parent and is not yet registered; ShowDialog registers it.
Dialog* DudiAppBase::MakeDialog(int dialogId, bool modal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode)
{
    return new Dialog(nullptr, nullptr, dialogId, modal, header, lines, footer, buttonMode);
}

Dialog* DudiAppBase::ShowDialog(int dialogId, bool modal, const std::wstring& header,
                                const std::wstring& lines, const std::wstring& footer,
                                int buttonMode)
{
    // Any dialog that holds this id is closed and deleted first.
    CloseDialog(dialogId);
    Dialog* dialog = MakeDialog(dialogId, modal, header, lines, footer, buttonMode);
    RegisterDialog(dialogId, dialog);
    return dialog;
}

Dialog* DudiAppBase::FindDialog(int dialogId)
{
    const auto found = mDialogs.find(dialogId);
    return found == mDialogs.end() ? nullptr : found->second;
}

void DudiAppBase::RegisterDialog(Dialog* dialog)
{
    if (dialog)
        RegisterDialog(dialog->mId, dialog);
}

void DudiAppBase::RegisterDialog(int dialogId, Dialog* dialog)
{
    if (!dialog)
        return;
    // Registering the dialog the id already holds must not delete it.
    if (FindDialog(dialogId) == dialog)
        return;
    CloseDialog(dialogId);
    // A width of 0 means the dialog has no size yet. It is then given half the application's
    // width, centred across, with its top a fifth of the way down: at a width of 800, that is 400
    // pixels wide at x 200.
    if (dialog->mWidth == 0)
    {
        const int width = mWidth / 2;
        const int height = dialog->GetPreferredHeight(width);
        dialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
    }
    mDialogs[dialogId] = dialog;
    mDialogList.push_back(dialog);
    mWidgetManager->AddWidget(dialog);
    if (dialog->IsModal())
    {
        mWidgetManager->AddBaseModal(dialog);
        OnModalDialogAdded();
    }
}

bool DudiAppBase::CloseDialog(Dialog* dialog)
{
    // Only the dialog registered under its own id is closed; a replaced or stale pointer returns
    // false.
    if (!dialog || FindDialog(dialog->mId) != dialog)
        return false;
    return CloseDialog(dialog->mId);
}

bool DudiAppBase::CloseDialog(int dialogId)
{
    return CloseDialog(dialogId, true, true);
}

bool DudiAppBase::CloseDialog(int dialogId, bool removeWidget, bool deleteDialog)
{
    const auto found = mDialogs.find(dialogId);
    if (found == mDialogs.end())
        return false;
    Dialog* dialog = found->second;
    // A result of -1 is turned into 0 when the dialog closes.
    if (dialog->mResult == -1)
        dialog->mResult = 0;
    const auto listed = std::find(mDialogList.begin(), mDialogList.end(), dialog);
    if (listed != mDialogList.end())
        mDialogList.erase(listed);
    mDialogs.erase(found);
    // Deleting also removes the widget, whatever removeWidget says.
    if (removeWidget || deleteDialog)
        mWidgetManager->RemoveWidget(dialog);
    if (dialog->IsModal())
    {
        // This hook runs while the dialog is still the base modal.
        OnModalDialogRemoving();
        mWidgetManager->RemoveBaseModal(dialog);
    }
    if (deleteDialog)
        DeferDelete(dialog);
    return true;
}

int DudiAppBase::DialogCount()
{
    return int(mDialogs.size());
}

// Dialogs are deleted at once here, without the result change, the modal hooks or the deferred
// delete of CloseDialog.
void DudiAppBase::DeleteDialogs()
{
    for (Dialog* dialog : mDialogList)
    {
        mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    mDialogList.clear();
    mDialogs.clear();
}

} // namespace Dudi
