// What a help bubble asks of the board it stands over once it has closed: to go on, to
// run the help step that the bubble leads to, and to drop its waiting help when the
// player has switched tips off.
#pragma once

#include <string>

namespace Dudi
{

class HelpBoard
{
public:
    virtual void SetPaused(bool paused) = 0;
    virtual void RunHelpStep(const std::string& step) = 0;
    virtual void ClearHelp() = 0;

protected:
    ~HelpBoard() = default;
};

} // namespace Dudi
