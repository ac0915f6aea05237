/*
 * Keeps each node's children in a list ordered bottom to top by z-order, moves them within it, and
 * attaches them to and detaches them from the manager at the root. The update walks, the draw pass
 * and hit testing all run over that list. Update walks register in mUpdateWalks so that
 * UnlinkWidget can move them when a child is taken out during a walk. Dirty marks climb through
 * the parents to the root, and only the root spreads them to overlapping siblings, since a marked
 * root child is redrawn with its whole subtree.
 */
#include "WidgetContainer.h"

#include "Widget.h"
#include "WidgetManager.h"
#include "graphics/Graphics.h"

#include <algorithm>

namespace Dudi
{

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetRect()
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    // Only a positive overlap in both directions counts as intersecting.
    const Rect overlap = GetRect().Intersection(other->GetRect());
    return overlap.mWidth > 0 && overlap.mHeight > 0;
}

void WidgetContainer::InsertWidget(Widget* widget, WidgetList::iterator requested)
{
    // The position first moves forward past lower z-orders, then, unless it already stands on an
    // equal z-order, back past higher ones. Example: with z-orders 0,0,1,2, a new widget of
    // z-order 1 asked at the end moves back past the 2 and lands before it, on top of its band;
    // asked at the beginning, it skips both 0s, stops on the 1 and lands before it, at the bottom
    // of its band.
    auto position = requested;
    while (position != mWidgets.end() && (*position)->mZOrder < widget->mZOrder)
        ++position;
    if (position == mWidgets.end() || (*position)->mZOrder > widget->mZOrder)
    {
        while (position != mWidgets.begin() && (*std::prev(position))->mZOrder > widget->mZOrder)
            --position;
    }
    mWidgets.insert(position, widget);
}

bool WidgetContainer::UnlinkWidget(Widget* widget)
{
    const auto found = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (found == mWidgets.end())
        return false;
    // Taken before the erase, which in a std::list invalidates only the erased node's iterator;
    // each walk standing on the child goes on from the next one without a further step.
    const auto next = std::next(found);
    for (UpdateWalk* walk : mUpdateWalks)
    {
        if (walk->mPosition == found)
        {
            walk->mPosition = next;
            walk->mMoved = true;
        }
    }
    mWidgets.erase(found);
    return true;
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (!widget || HasWidget(widget))
        return;
    InsertWidget(widget, mWidgets.end());
    // The manager and parent are set before AddedToManager so the subtree inherits the manager and
    // MarkDirtyFull can reach the parent; outside a manager nothing is notified and only this
    // node's dirty mark climbs.
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager)
    {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        // The new widget may now lie under the mouse.
        mWidgetManager->RecheckMouseOver();
    }
    MarkDirty();
}

void WidgetContainer::DetachWidget(Widget* widget)
{
    // A widget outside a manager has nothing to detach. Otherwise its children are detached first,
    // deepest first.
    WidgetManager* manager = widget->mWidgetManager;
    if (!manager)
        return;
    for (Widget* child : widget->mWidgets)
        widget->DetachWidget(child);
    manager->DropWidgetReferences(widget);
    manager->ForgetModalReferences(widget);
    widget->RemovedFromManager(manager);
    // Runs while the widget still has its parent and is still in the list, so the parent's
    // MarkChildDirtyFull repaints what lies below its area; this is why RemoveWidget clears
    // mParent and unlinks only afterwards.
    widget->MarkChildDirtyFull(widget);
    widget->mWidgetManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (!HasWidget(widget))
        return;
    DetachWidget(widget);
    widget->mParent = nullptr;
    UnlinkWidget(widget);
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    while (!mWidgets.empty())
    {
        Widget* child = mWidgets.front();
        // RemoveWidget unlinks the front child, so the loop ends once each has been taken out;
        // when recursive, a child is emptied only after it has left this node, and it is deleted
        // last.
        RemoveWidget(child);
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

namespace
{
enum class Met
{
    Neither,
    First,
    Second
};

// Depth first, each child before its own children.
Met FindFirstOf(const WidgetContainer& node, const Widget* first, const Widget* second)
{
    // Pre-order, which is the draw order, so whichever of the two comes first is drawn below the
    // other; a widget's own children count as above it.
    for (Widget* child : node.mWidgets)
    {
        if (child == first)
            return Met::First;
        if (child == second)
            return Met::Second;
        const Met met = FindFirstOf(*child, first, second);
        if (met != Met::Neither)
            return met;
    }
    return Met::Neither;
}
} // namespace

bool WidgetContainer::IsBelow(Widget* a, Widget* b)
{
    return FindFirstOf(*this, a, b) == Met::First;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets)
    {
        // Setting the flag first makes the child's own MarkDirty stop at its parent's early
        // return, so no overlap spreading runs for each child.
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::BringToFront(Widget* widget)
{
    if (!UnlinkWidget(widget))
        return;
    // The end asks for the top of the widget's band; InsertWidget moves it only as far as the
    // z-order needs.
    InsertWidget(widget, mWidgets.end());
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToBack(Widget* widget)
{
    if (!UnlinkWidget(widget))
        return;
    // The beginning asks for the bottom of the widget's band.
    InsertWidget(widget, mWidgets.begin());
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutBehind(Widget* widget, Widget* reference)
{
    if (!UnlinkWidget(widget))
        return;
    // Searched after the unlink; a reference that is not found gives the end, the top of the band.
    InsertWidget(widget, std::find(mWidgets.begin(), mWidgets.end(), reference));
    widget->OrderInManagerChanged();
}

void WidgetContainer::PutInFront(Widget* widget, Widget* reference)
{
    if (!UnlinkWidget(widget))
        return;
    auto position = std::find(mWidgets.begin(), mWidgets.end(), reference);
    // Just above the reference; a missing reference gives the end.
    if (position != mWidgets.end())
        ++position;
    InsertWidget(widget, position);
    widget->OrderInManagerChanged();
}

Point WidgetContainer::GetAbsPos()
{
    // Sums the offsets of every ancestor up to the root, the manager's own offset included: a
    // widget at (10, 5) in a child at (100, 50) of a root at (0, 0) is at (110, 55).
    Point position{mX, mY};
    if (mParent)
    {
        const Point parent = mParent->GetAbsPos();
        position.mX += parent.mX;
        position.mY += parent.mY;
    }
    return position;
}

void WidgetContainer::MarkDirty()
{
    // The root has no parent, so it only sets its own flag; any other node asks its parent, which
    // marks it and climbs further.
    if (mParent)
        mParent->MarkChildDirty(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyFull()
{
    if (mParent)
        mParent->MarkChildDirtyFull(this);
    else
        mDirty = true;
}

void WidgetContainer::MarkChildDirty(WidgetContainer* child)
{
    // A child that is already dirty ends the climb, which also keeps the overlap spreading below
    // from looping between siblings that overlap each other.
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    // Only the root spreads marks over siblings; inside a subtree DrawAll draws every visible
    // child along with its root child anyway.
    if (mParent)
        return;
    // A child with alpha shows what lies below it, so that must be repainted too.
    if (child->mHasAlpha)
    {
        MarkChildDirtyFull(child);
        return;
    }
    // The widgets drawn above an opaque one that overlap it are drawn again with it.
    auto above = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (above == mWidgets.end())
        return;
    for (++above; above != mWidgets.end(); ++above)
    {
        if ((*above)->mVisible && (*above)->Intersects(child))
            MarkChildDirty(*above);
    }
}

void WidgetContainer::MarkChildDirtyFull(WidgetContainer* child)
{
    MarkDirtyFull();
    child->mDirty = true;
    if (mParent)
        return;
    const auto found = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (found == mWidgets.end())
        return;

    // Downwards until an opaque widget covers the child's visible area.
    const Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    // Walks the siblings below, nearest first. Contains excludes the right and bottom edges, hence
    // the -1 on the far corner. A visible, opaque sibling that holds both corners covers the whole
    // area, so it is repainted and ends the walk.
    for (auto below = std::make_reverse_iterator(found); below != mWidgets.rend(); ++below)
    {
        Widget* sibling = *below;
        if (!sibling->mVisible)
            continue;
        const bool opaque = !sibling->mHasTransparencies && !sibling->mHasAlpha;
        if (opaque && sibling->Contains(area.mX, area.mY) &&
            sibling->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1))
        {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkChildDirty(sibling);
    }
    // Starts at the child itself, which MarkChildDirty passes over because it is already dirty.
    for (auto above = found; above != mWidgets.end(); ++above)
    {
        if ((*above)->mVisible && (*above)->Intersects(child))
            MarkChildDirty(*above);
    }
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
        // Marks this node once for each child; a node without children is not marked here.
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        // Each child leaves the manager's hover, hold and focus before its own children are
        // dropped in turn.
        manager->DropWidgetReferences(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    if (manager->mPopupWidget == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::Update()
{
    ++mUpdateCount;
}

template <typename Visit>
void WidgetContainer::WalkChildren(Visit visit)
{
    // The walk lives on the stack and is unregistered before returning; nested walks, started by
    // updates that run this loop again, push after it.
    UpdateWalk walk{mWidgets.begin()};
    mUpdateWalks.push_back(&walk);
    // A node taken out of the tree by one of its children's updates stops its walk.
    while (mWidgetManager && walk.mPosition != mWidgets.end())
    {
        walk.mMoved = false;
        visit(*walk.mPosition);
        // A walk moved by UnlinkWidget already stands on the next child.
        if (!walk.mMoved)
            ++walk.mPosition;
    }
    mUpdateWalks.pop_back();
}

void WidgetContainer::UpdateAll(ModalFlags* flags)
{
    AutoModalFlags scope(flags, mWidgetFlagsMod);
    if (flags->GetFlags() & WidgetFlag::MarkDirty)
        MarkDirty();
    if (!mWidgetManager)
        return;
    if ((flags->GetFlags() & WidgetFlag::Update) &&
        mLastWMUpdateCount != mWidgetManager->mUpdateCount)
    {
        // Update runs at most once per manager tick, even when a child moved within the list is
        // met again by the walk.
        mLastWMUpdateCount = mWidgetManager->mUpdateCount;
        Update();
    }
    WalkChildren(
        [&](Widget* child)
        {
            // From the base modal widget on, it and every widget after it get the over flags;
            // mIsOver stays true for the rest of the traversal.
            if (child == mWidgetManager->mBaseModalWidget)
                flags->mIsOver = true;
            child->UpdateAll(flags);
        });
}

void WidgetContainer::UpdateAllF(ModalFlags* flags, float fraction)
{
    AutoModalFlags scope(flags, mWidgetFlagsMod);
    if (!mWidgetManager)
        return;
    // Unlike UpdateAll, there is no once-per-tick guard and no MarkDirty flag here.
    if (flags->GetFlags() & WidgetFlag::Update)
        UpdateF(fraction);
    WalkChildren(
        [&](Widget* child)
        {
            if (child == mWidgetManager->mBaseModalWidget)
                flags->mIsOver = true;
            child->UpdateAllF(flags, fraction);
        });
}

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g)
{
    // Deferred overlays of lower priority than this node are drawn first, so this node draws over
    // them.
    if (mWidgetManager && mPriority > mWidgetManager->mMinOverlayPriority)
        mWidgetManager->FlushDeferredOverlayWidgets(mPriority);
    AutoModalFlags scope(flags, mWidgetFlagsMod);
    // The clip is in local coordinates, as g is already translated to this node.
    if (mClip && (flags->GetFlags() & WidgetFlag::Clip))
        g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty())
    {
        if (flags->GetFlags() & WidgetFlag::Draw)
            Draw(g);
        return;
    }
    if (flags->GetFlags() & WidgetFlag::Draw)
    {
        // What Draw changes in the context stays away from the children.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mWidgets)
    {
        if (!child->mVisible)
            continue;
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            flags->mIsOver = true;
        // Each child draws on its own copy, translated to its corner, so one child's translation
        // does not reach its siblings; the child counts as clean once drawn.
        Graphics childGraphics(*g);
        childGraphics.Translate(child->mX, child->mY);
        child->DrawAll(flags, &childGraphics);
        child->mDirty = false;
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

Widget* WidgetContainer::FindWidgetAt(int x, int y, int flags, int* widgetX, int* widgetY)
{
    // The node's own modifier comes first. Each child applies its own on top, and children below
    // the base modal widget also get the manager's below-modal modifier.
    flags = mWidgetFlagsMod.Apply(flags);
    bool belowModal = false;
    // Top to bottom, so the first hit is the topmost. A child's descendants are tried before the
    // child itself, so a widget lying over its parent's area wins.
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* child = *it;
        int childFlags = child->mWidgetFlagsMod.Apply(flags);
        if (belowModal)
            childFlags = mWidgetManager->mBelowModalFlagsMod.Apply(childFlags);
        if ((childFlags & WidgetFlag::AllowMouse) && child->mVisible)
        {
            const int localX = x - child->mX;
            const int localY = y - child->mY;
            if (Widget* hit = child->FindWidgetAt(localX, localY, childFlags, widgetX, widgetY))
                return hit;
            // The hit area is the child's rectangle less its hit insets, in this node's
            // coordinates, while IsPointVisible gets the point in the child's own coordinates.
            const Rect hitArea = child->GetInsetRect();
            const bool inside = x >= hitArea.mX && y >= hitArea.mY &&
                                x < hitArea.mX + hitArea.mWidth && y < hitArea.mY + hitArea.mHeight;
            if (child->mHittable && inside && child->IsPointVisible(localX, localY))
            {
                if (widgetX)
                    *widgetX = localX;
                if (widgetY)
                    *widgetY = localY;
                return child;
            }
        }
        // Set only after the modal widget has been tested, so it keeps its own flags and only what
        // lies under it gets the below-modal ones.
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            belowModal = true;
    }
    return nullptr;
}

} // namespace Dudi
