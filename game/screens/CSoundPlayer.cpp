/*
 * Keeps one lazily created player. Play skips an id while it has a cooldown entry, otherwise plays
 * it through the set application and records the cooldown. Update lowers each entry by 0.01 and
 * drops it at zero.
 */
#include "CSoundPlayer.h"

#include "app/DudiAppBase.h"
#include "resources/ResourceManager.h"

namespace Dudi
{

namespace
{

CSoundPlayer* gSoundPlayer = nullptr;

} // namespace

CSoundPlayer* CSoundPlayer::GetInstance()
{
    if (!gSoundPlayer)
        gSoundPlayer = new CSoundPlayer();
    return gSoundPlayer;
}

void CSoundPlayer::DestroyInstance()
{
    delete gSoundPlayer;
    gSoundPlayer = nullptr;
}

void CSoundPlayer::Play(const std::string& id, float cooldown)
{
    if (mCooldowns.count(id))
        return;
    // Without an application or resource manager the id resolves to -1 and nothing plays.
    const int sound = mApp && mApp->mResourceManager ? mApp->mResourceManager->GetSound(id) : -1;
    if (sound >= 0)
        mApp->PlayEffect(sound);
    if (cooldown > 0)
        mCooldowns[id] = cooldown;
}

void CSoundPlayer::Update()
{
    for (auto entry = mCooldowns.begin(); entry != mCooldowns.end();)
    {
        entry->second -= 0.01f;
        if (entry->second <= 0)
            entry = mCooldowns.erase(entry);
        else
            ++entry;
    }
}

} // namespace Dudi
