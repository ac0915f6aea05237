// What a dialog reports about its buttons 1000 (yes or OK) and 1001 (no or cancel).
#pragma once

namespace Dudi
{

class DialogListener
{
public:
    virtual void OnDialogButtonDown(int /*dialogId*/, int /*buttonId*/) {}
    virtual void OnDialogButtonClick(int /*dialogId*/, int /*buttonId*/) {}

protected:
    // Listeners are never deleted through this interface.
    ~DialogListener() = default;
};

} // namespace Dudi
