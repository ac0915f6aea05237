// The game as a comic on a board sees it: pictures, fonts, texts, sounds and the profile
// come from the board's context, bursts go into the board's particles, and the help
// bubble at the end of a strip stands over the board, which waits for it.
#pragma once

#include "game/comics/ComicsHost.h"

namespace Dudi
{

class CBaseBoard;

class BoardComicsHost : public ComicsHost
{
public:
    explicit BoardComicsHost(CBaseBoard& board) : mBoard(board) {}

    bool IsActive() override;
    Font* GetResourceFont(const std::string& id) override;
    Image* GetImage(const std::string& path) override;
    std::wstring GetText(int id) override;
    bool TipsDisabled() override;
    void AddEmitter(const std::string& particleFile, Image* image, float x, float y) override;
    void PlaySound(const std::string& id, float cooldown) override;
    void ShowHelpBubble(Image* image, const std::wstring& text, int top, bool menuFont) override;

private:
    CBaseBoard& mBoard;
};

} // namespace Dudi
