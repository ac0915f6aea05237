// What a scroll bar reports to its owner: each new position, by the id it was given.
#pragma once

namespace Dudi
{

class ScrollListener
{
public:
    virtual void ScrollPositionChanged(int /*id*/, double /*position*/) {}

protected:
    // Listeners are never deleted through this interface.
    ~ScrollListener() = default;
};

} // namespace Dudi
