// What a check box reports to its owner: every toggle, by the id it was given.
#pragma once

namespace Dudi
{

class CheckboxListener
{
public:
    virtual void CheckboxChecked(int /*id*/, bool /*checked*/) {}

protected:
    // Listeners are never deleted through this interface.
    ~CheckboxListener() = default;
};

} // namespace Dudi
