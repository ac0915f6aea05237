// What a button reports to its owner. Every operation has a default, so an owner
// overrides only what it needs; a button names itself by the id it was given.
#pragma once

namespace Dudi
{

class ButtonListener
{
public:
    virtual void OnButtonDown(int id, int /*clickCount*/) { OnButtonPress(id); }
    virtual void OnButtonPress(int /*id*/) {}
    virtual void OnButtonClick(int /*id*/) {}
    virtual void OnButtonHeld(int /*id*/) {}
    virtual void OnButtonEnter(int /*id*/) {}
    virtual void OnButtonLeave(int /*id*/) {}
    virtual void OnButtonMouseMove(int /*id*/, int /*x*/, int /*y*/) {}

protected:
    // Listeners are never deleted through this interface.
    ~ButtonListener() = default;
};

} // namespace Dudi
