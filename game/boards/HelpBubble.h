// An open help bubble as the board that opened it places it: by one corner at a point,
// or pointing at a grid cell with the picture of that cell's screen quarter, leading to
// a help step when it closes, and waiting for a click on its cell instead of on OK.
#pragma once

#include "game/rules/LevelSettings.h"

#include <string>
#include <vector>

namespace Dudi
{

class CCell;

class HelpBubble
{
public:
    // The base path of the corner pictures: the path, "_" and the quarter's name.
    virtual void SetImageName(const std::string& base) = 0;
    // Layout units; (-1, -1) leaves the bubble where it is.
    virtual void SetAnchor(float x, float y) = 0;
    virtual void SetTargetCell(CCell* cell) = 0;
    virtual void AnchorToCell() = 0;
    virtual void SetLinkTo(const std::string& step) = 0;
    virtual void HideOkButton() = 0;
    virtual void SetPictures(const std::vector<HelpPicture>& pictures) = 0;
    // Places the button and the tips box again for the bubble's current layout.
    virtual void LayOutAgain() = 0;
    // Moves the bubble so that its top edge lies at y (pixels), keeping its left edge.
    virtual void SetTop(int y) = 0;

protected:
    ~HelpBubble() = default;
};

} // namespace Dudi
