/*
 * Passes each call a comic makes to the board it was built with. Lookups of fonts, pictures and
 * texts, sounds and the activity test go to the board's context; bursts and the end-of-strip help
 * bubble go to the board itself. It holds only a reference, so the board must outlive it.
 */
#include "game/boards/BoardComicsHost.h"

#include "game/boards/CBaseBoard.h"

#include "game/profiles/CUserManager.h"

namespace Dudi
{

bool BoardComicsHost::IsActive()
{
    return mBoard.GetContext().IsActive();
}

Font* BoardComicsHost::GetResourceFont(const std::string& id)
{
    return mBoard.GetContext().GetResourceFont(id);
}

Image* BoardComicsHost::GetImage(const std::string& path)
{
    return mBoard.GetContext().GetImage(path);
}

std::wstring BoardComicsHost::GetText(int id)
{
    return mBoard.GetContext().GetText(id);
}

bool BoardComicsHost::TipsDisabled()
{
    CUserManager* users = mBoard.GetContext().GetUserManager();
    // Tips count as disabled only when there is a user manager and its "disable_tips" flag is
    // exactly 1; without a manager, tips stay on.
    return users != nullptr && users->GetFlag("disable_tips") == 1;
}

void BoardComicsHost::AddEmitter(const std::string& particleFile, Image* image, float x, float y)
{
    mBoard.AddComicsBurst(particleFile, image, x, y);
}

void BoardComicsHost::PlaySound(const std::string& id, float cooldown)
{
    mBoard.GetContext().PlaySound(id, cooldown);
}

void BoardComicsHost::ShowHelpBubble(Image* image, const std::wstring& text, int top, bool menuFont)
{
    mBoard.ShowComicsHelp(image, text, top, menuFont);
}

} // namespace Dudi
