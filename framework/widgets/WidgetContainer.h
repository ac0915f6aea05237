// A node of the widget tree: an ordered list of child widgets (bottom first, sorted by
// z-order), the update and draw traversals, and the dirty marking that decides which
// widgets are redrawn. Children are not owned.
#pragma once

#include "WidgetFlags.h"
#include "core/Point.h"
#include "core/Rect.h"

#include <list>
#include <vector>

namespace Dudi
{

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer
{
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual Rect GetRect();
    // The rectangles overlap by at least one pixel.
    virtual bool Intersects(WidgetContainer* other);
    // On top of the widget's z-order band; a widget already here, or none, is ignored.
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    // The manager forgets the widget; other containers hold no references.
    virtual void DropWidgetReferences(Widget* /*widget*/) {}
    virtual void RemoveAllWidgets(bool doDelete, bool recursive);
    // The manager sets the focus; other containers pass.
    virtual void SetFocus(Widget* /*widget*/) {}
    // Whether a is drawn before b in this subtree; false when neither is in it.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty();
    // Reordering within the widget's z-order band; a widget that is not a child is
    // ignored, and a reference that is not a child stands for the top.
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* reference);
    virtual void PutInFront(Widget* widget, Widget* reference);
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
    // Between updates, the fraction of the next update's time that has passed.
    virtual void UpdateF(float /*fraction*/) {}
    virtual void UpdateAllF(ModalFlags* flags, float fraction);
    virtual void Draw(Graphics* /*g*/) {}
    // g is translated to this node's top-left corner.
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    // Tells this node, then every widget below it, that the system colours changed.
    virtual void SysColorChangedAll();
    virtual void SysColorChanged() {}

    // The topmost widget under (x, y), in this node's coordinates, that takes the mouse
    // under the given flags; the point in its own coordinates goes to widgetX, widgetY
    // (when given). Null when there is none.
    Widget* FindWidgetAt(int x, int y, int flags, int* widgetX, int* widgetY);

    WidgetList mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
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
    void InsertWidget(Widget* widget, WidgetList::iterator requested);
    void DetachWidget(Widget* widget);

private:
    // The position of an update walk over the children. Taking a child out moves every
    // running walk that stands on it to the next child and marks it moved, so that the
    // walk neither skips nor repeats a child; walks nest when an update runs the loop.
    struct UpdateWalk
    {
        WidgetList::iterator mPosition;
        bool mMoved = false;
    };

    // Takes the child out of the list, moving the walks that stand on it; false when it
    // is not a child.
    bool UnlinkWidget(Widget* widget);
    // Visits the children in list order while this node stays attached; children added
    // behind the walk's position are visited too.
    template <typename Visit>
    void WalkChildren(Visit visit);

    std::vector<UpdateWalk*> mUpdateWalks;
};

} // namespace Dudi
