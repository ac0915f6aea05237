// Plays sound effects by their resource id, and can hold a sound back for a while after
// it played, so that a sound that many cells trigger at once is heard once. One per
// process; the application updates it once per update.
#pragma once

#include <map>
#include <string>

namespace Dudi
{

class DudiAppBase;

class CSoundPlayer
{
public:
    static CSoundPlayer* GetInstance();
    static void DestroyInstance();

    // The application whose current resources and sound manager play the sounds.
    void SetApp(DudiAppBase* app) { mApp = app; }
    // Plays the sound unless it is held back; with a cooldown above 0 the id is then held
    // back for that many seconds. An unknown id plays nothing but is held back all the same.
    void Play(const std::string& id, float cooldown);
    // Counts every cooldown down by one update (0.01 s) and lets go of those run out.
    void Update();

    bool IsCooling(const std::string& id) const { return mCooldowns.count(id) > 0; }

private:
    CSoundPlayer() = default;

    DudiAppBase* mApp = nullptr;
    std::map<std::string, float> mCooldowns;
};

} // namespace Dudi
