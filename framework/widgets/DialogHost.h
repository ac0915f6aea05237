// What a dialog needs of the application that registers it: where its yes and no
// buttons are reported, the main loop it runs while it waits for an answer, and its
// closing. The application implements it and installs itself in gDialogHost for its
// lifetime.
#pragma once

#include "DialogListener.h"

namespace Dudi
{

class Dialog;

class DialogHost : public DialogListener
{
public:
    // One step of the main loop; false once the program is quitting and nested loops
    // must end. updated, when given, tells whether an update ran.
    virtual bool StepOnce(bool* updated = nullptr) = 0;
    // Closes the dialog when it is the one registered under its id: it leaves the
    // widget manager and is deleted after the current update.
    virtual bool CloseDialog(Dialog* dialog) = 0;

protected:
    // Never deleted through this interface.
    ~DialogHost() = default;
};

// The process's application while it exists; dialogs report to it.
extern DialogHost* gDialogHost;

} // namespace Dudi
