// The flags that steer the widget traversals: which widgets update, draw, clip and take
// the mouse and the focus, and how a container or a modal widget changes them for the
// widgets below it.
#pragma once

namespace Dudi
{

namespace WidgetFlag
{
constexpr int Update = 1;
constexpr int MarkDirty = 2;
constexpr int Draw = 4;
constexpr int Clip = 8;
constexpr int AllowMouse = 16;
constexpr int AllowFocus = 32;
} // namespace WidgetFlag

struct FlagsMod
{
    int mAddFlags = 0;
    int mRemoveFlags = 0;

    int Apply(int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

// What a traversal passes down: the flags of widgets above the base modal widget (and
// of the modal widget itself) and of those below it. mIsOver turns true when the
// traversal reaches the base modal widget.
struct ModalFlags
{
    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = false;

    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
};

// Applies a container's modifier to both flag sets for the container's traversal and
// puts them back when it ends; mIsOver is left as the traversal set it.
class AutoModalFlags
{
public:
    AutoModalFlags(ModalFlags* flags, const FlagsMod& mod)
        : mFlags(flags), mOverFlags(flags->mOverFlags), mUnderFlags(flags->mUnderFlags)
    {
        flags->mOverFlags = mod.Apply(flags->mOverFlags);
        flags->mUnderFlags = mod.Apply(flags->mUnderFlags);
    }
    ~AutoModalFlags()
    {
        mFlags->mOverFlags = mOverFlags;
        mFlags->mUnderFlags = mUnderFlags;
    }
    AutoModalFlags(const AutoModalFlags&) = delete;
    AutoModalFlags& operator=(const AutoModalFlags&) = delete;

private:
    ModalFlags* mFlags;
    int mOverFlags;
    int mUnderFlags;
};

} // namespace Dudi
