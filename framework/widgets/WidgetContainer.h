// A node of the widget tree: an ordered list of child widgets (bottom first, sorted by
// z-order), the update and draw traversals, and the dirty marking that decides which
// widgets are redrawn. Children are not owned.
#pragma once

#include "WidgetFlags.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"

#include <list>

namespace Dudi
{

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer
{
public:
    WidgetContainer();
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual Rect GetRect();
    // The rectangles overlap by at least one pixel.
    virtual bool Intersects(WidgetContainer* other);
    // On top of the widget's z-order band; a widget already here is ignored.
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    // The manager forgets the widget; other containers hold no references.
    virtual void DropWidgetReferences(Widget* /*widget*/) {}
    virtual void RemoveAllWidgets(bool doDelete, bool recursive);
    // The manager sets the focus; other containers pass.
    virtual void SetFocus(Widget* /*widget*/) {}
    virtual void MarkAllDirty();
    // Position in the manager's coordinates.
    virtual Point GetAbsPos();
    virtual void MarkChildDirty(WidgetContainer* child);
    virtual void MarkDirty();
    // For a child whose old area must be repainted from below, or that is not opaque.
    virtual void MarkChildDirtyFull(WidgetContainer* child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags* flags);
    virtual void Draw(Graphics* /*g*/) {}
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    // Tells this node, then every widget below it, that the system colours changed.
    virtual void SysColorChangedAll();
    virtual void SysColorChanged() {}

    // The topmost widget under (x, y), in this node's coordinates, that takes the mouse
    // under the given flags; the point in its own coordinates goes to widgetX, widgetY
    // (when given). Null when there is none.
    Widget* FindWidgetAt(int x, int y, int flags, int* widgetX, int* widgetY);

    std::list<Widget*> mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    // The child being updated; removal moves it on and sets the flag, so that the
    // running update walk neither skips nor repeats a child.
    bool mUpdateIteratorModified = false;
    std::list<Widget*>::iterator mUpdateIterator;
    int mLastWMUpdateCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasAlpha = false; // not opaque: what lies below is redrawn with it
    bool mClip = true;
    FlagsMod mWidgetFlagsMod;
    int mPriority = 0; // deferred overlays of lower priority are drawn before this node
    int mZOrder = 0;

protected:
    // Inserts at the requested position, moved as little as the z-order demands.
    void InsertWidget(Widget* widget, std::list<Widget*>::iterator requested);
    void DetachWidget(Widget* widget);
};

} // namespace Dudi
