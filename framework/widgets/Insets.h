// Margins inside a widget's rectangle, one for each side.
#pragma once

namespace Dudi
{

struct Insets
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

// The margin a dialog keeps between its frame and its content.
constexpr Insets MakeDialogContentInsets()
{
    return Insets{24, 24, 24, 24};
}

} // namespace Dudi
