// What a list reports to its owner: clicks on the hilited line, the hilite moving and its
// removal from the screen, by the id it was given.
#pragma once

namespace Dudi
{

class ListListener
{
public:
    // A mouse button went down while the line was hilited.
    virtual void ListClicked(int /*id*/, int /*index*/, int /*clickCount*/) {}
    // The list was taken out of the widget manager.
    virtual void ListClosed(int /*id*/) {}
    virtual void ListHiliteChanged(int /*id*/, int /*oldIndex*/, int /*newIndex*/) {}

protected:
    // Listeners are never deleted through this interface.
    ~ListListener() = default;
};

} // namespace Dudi
