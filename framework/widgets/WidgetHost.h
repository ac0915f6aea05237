// What the widgets need of the application that runs them: the mouse cursor they ask
// for, whether drawing goes through the 3-D path and the desktop's clipboard. The
// application implements it and hands itself to its widget manager; a manager without a
// host shows no cursors, draws in software and has no clipboard.
#pragma once

#include <string>

namespace Dudi
{

// The cursors widgets ask for.
namespace CursorId
{
constexpr int Pointer = 0;
constexpr int Hand = 1;
constexpr int Dragging = 2;
constexpr int Text = 3;
} // namespace CursorId

class WidgetHost
{
public:
    virtual void SelectCursor(int cursorId) = 0;
    virtual bool IsHardware3D() const = 0;
    // Narrow (Latin-1) text; a host without a clipboard keeps nothing and gives nothing.
    virtual void CopyTextToClipboard(const std::string& /*text*/) {}
    virtual std::string PasteTextFromClipboard() { return std::string(); }

protected:
    // Never deleted through this interface.
    ~WidgetHost() = default;
};

} // namespace Dudi
