// The comic strips of a board: the one before the level, chosen by how the previous
// level ended, and the help bubble that may end a strip.
#include "game/boards/BoardComicsHost.h"
#include "game/boards/CBaseBoard.h"

#include "game/comics/CComicsPlayer.h"
#include "game/profiles/CUserManager.h"

namespace Dudi
{

std::wstring CBaseBoard::StartComicSection()
{
    const std::string previous = mContext.GetPreviousLevelPath();
    CUserManager* users = mContext.GetUserManager();
    if (!previous.empty() && users != nullptr && users->GetLevelRank(previous) == L"not_win")
        return L"StartComicsLoseCompetition";
    return L"StartComics";
}

bool CBaseBoard::StartComic(const std::wstring& section)
{
    mComic = std::make_unique<CComicsPlayer>(*mComicsHost, mLevelFile, section);
    if (mComic->GetPhraseCount() == 0)
        mComic.reset();
    return mComic != nullptr;
}

void CBaseBoard::AddComicsBurst(const std::string& particleFile, Image* image, float x, float y)
{
    AddEmitter(particleFile, image, x, y);
}

void CBaseBoard::ShowComicsHelp(Image* image, const std::wstring& text, int top, bool menuFont)
{
    SetPaused(true);
    mContext.ShowArrowCursor();
    mContext.ShowComicsHelpDialog(image, text, top, menuFont);
    mWaitingForComicsHelp = true;
}

void CBaseBoard::ResumeAfterComicsHelp()
{
    if (!mWaitingForComicsHelp || mContext.IsDialogOpen(DIALOG_HELP))
        return;
    mWaitingForComicsHelp = false;
    SetPaused(false);
}

} // namespace Dudi
