/*
 * Tests the sound player singleton. A fake resource manager maps three ids to slots, and a
 * recording app notes each slot handed to PlayEffect. The fixture swaps the fake manager into the
 * app and restores the app's own manager afterwards. Play plays a loaded sound unless it is
 * cooling and starts its cooldown, and Update counts cooldowns down once per call.
 */
#include "game/screens/CSoundPlayer.h"

#include "app/DudiAppBase.h"
#include "resources/ResourceManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using namespace Dudi;

// Two loaded sounds and a declared one that is not loaded.
class Sounds : public ResourceManager
{
public:
    Sounds() : ResourceManager(nullptr)
    {
        Add("SOUND_BUTTON_CLICK", 3);
        Add("SOUND_COOL_1", 7);
        // The tests treat this entry, with slot -1, as the sound that is declared but not loaded.
        Add("SOUND_NOT_LOADED", -1);
    }

private:
    void Add(const std::string& id, int slot)
    {
        auto sound = std::make_unique<SoundRes>();
        sound->mId = id;
        sound->mSoundId = slot;
        mSoundMap[id] = std::move(sound);
    }
};

class EffectRecorder : public DudiAppBase
{
public:
    void PlayEffect(int soundId) override { mPlayed.push_back(soundId); }
    std::vector<int> mPlayed;
};

class SoundPlayerTest : public testing::Test
{
protected:
    SoundPlayerTest()
    {
        // The app's own manager is kept aside and put back in the destructor, so the app deletes
        // its own manager and not this local one.
        mAppsManager = mApp.mResourceManager;
        mApp.mResourceManager = &mSounds;
        mPlayer = CSoundPlayer::GetInstance();
        // Each test points the shared instance at its own recording app.
        mPlayer->SetApp(&mApp);
    }
    ~SoundPlayerTest() override
    {
        // Destroying the instance gives the next test a fresh one with no cooldowns.
        CSoundPlayer::DestroyInstance();
        mApp.mResourceManager = mAppsManager;
    }

    // As the application runs them: in each update the widgets play their sounds, then
    // the player counts down. The number of updates after the one that played the sound
    // in which it is held back.
    int UpdatesHeldBack(const std::string& id, float cooldown)
    {
        // The first Play sounds and starts the cooldown, and its update is not counted; for
        // example, a cooldown of 0.5 then counts 50 updates.
        mPlayer->Play(id, cooldown);
        mPlayer->Update();
        int held = 0;
        // The cap of 10000 ends the loop even if a sound never stops cooling.
        while (mPlayer->IsCooling(id) && held < 10000)
        {
            mPlayer->Play(id, cooldown);
            mPlayer->Update();
            ++held;
        }
        return held;
    }

    Sounds mSounds;
    EffectRecorder mApp;
    ResourceManager* mAppsManager = nullptr; // the one the application made and deletes
    CSoundPlayer* mPlayer;
};

TEST_F(SoundPlayerTest, IsOneInstanceUntilDestroyed)
{
    EXPECT_EQ(CSoundPlayer::GetInstance(), mPlayer);
    mPlayer->Play("SOUND_COOL_1", 1);
    CSoundPlayer::DestroyInstance();
    mPlayer = CSoundPlayer::GetInstance();
    EXPECT_FALSE(mPlayer->IsCooling("SOUND_COOL_1")) << "a new instance holds nothing back";
}

TEST_F(SoundPlayerTest, PlaysBySlotAndWithoutCooldownEveryTime)
{
    mPlayer->Play("SOUND_BUTTON_CLICK", 0);
    mPlayer->Play("SOUND_BUTTON_CLICK", 0);
    mPlayer->Play("SOUND_COOL_1", 0);
    EXPECT_EQ(mApp.mPlayed, (std::vector<int>{3, 3, 7}));
    EXPECT_FALSE(mPlayer->IsCooling("SOUND_BUTTON_CLICK"));
}

TEST_F(SoundPlayerTest, ACoolingSoundIsNotPlayedAndItsCooldownNotExtended)
{
    mPlayer->Play("SOUND_COOL_1", 0.5f);
    mPlayer->Update();
    for (int update = 1; update <= 50; ++update)
    {
        // The longer cooldown asked for while cooling is ignored, so the first cooldown of 0.5
        // still ends after 50 updates.
        mPlayer->Play("SOUND_COOL_1", 2.0f);
        mPlayer->Update();
    }
    EXPECT_EQ(mApp.mPlayed, (std::vector<int>{7}));
    mPlayer->Play("SOUND_COOL_1", 0);
    EXPECT_EQ(mApp.mPlayed, (std::vector<int>{7, 7})) << "plays again in the 51st update";
}

struct CooldownCase
{
    const char* name;
    const char* id;
    float cooldown;
    int updates;
};

class SoundCooldown : public SoundPlayerTest, public testing::WithParamInterface<CooldownCase>
{
};

// A cooldown of c holds the sound back for c / 0.01 updates; single-precision steps of
// 0.01 can make it one fewer.
TEST_P(SoundCooldown, HoldsTheSoundBackForItsUpdates)
{
    // The unknown and unloaded ids are held back all the same, so a cooldown is started even when
    // nothing plays.
    EXPECT_EQ(UpdatesHeldBack(GetParam().id, GetParam().cooldown), GetParam().updates);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundCooldown,
    testing::Values(CooldownCase{"None", "SOUND_COOL_1", 0, 0},
                    CooldownCase{"Negative", "SOUND_COOL_1", -1, 0},
                    CooldownCase{"OneUpdate", "SOUND_COOL_1", 0.01f, 0},
                    CooldownCase{"TwoUpdates", "SOUND_COOL_1", 0.02f, 1},
                    CooldownCase{"HalfASecond", "SOUND_COOL_1", 0.5f, 50},
                    CooldownCase{"ASecond", "SOUND_COOL_1", 1.0f, 100},
                    CooldownCase{"UnknownIdStillHeldBack", "SOUND_NONE", 0.3f, 30},
                    CooldownCase{"NotLoadedStillHeldBack", "SOUND_NOT_LOADED", 0.2f, 19}),
    [](const testing::TestParamInfo<CooldownCase>& info) { return std::string(info.param.name); });

TEST_F(SoundPlayerTest, AnUnknownOrUnloadedSoundOrNoApplicationPlaysNothing)
{
    mPlayer->Play("SOUND_NONE", 0);
    mPlayer->Play("SOUND_NOT_LOADED", 0);
    // Without a resource manager nothing can be looked up, and without an app nothing can be
    // played, yet the cooldown of 0.1 still starts.
    mApp.mResourceManager = nullptr;
    mPlayer->Play("SOUND_BUTTON_CLICK", 0);
    mPlayer->SetApp(nullptr);
    mPlayer->Play("SOUND_COOL_1", 0.1f);
    EXPECT_TRUE(mApp.mPlayed.empty());
    EXPECT_TRUE(mPlayer->IsCooling("SOUND_COOL_1"));
}

} // namespace
