// The music and effects levels under nested silences: what the music player and the
// sound manager are given after each sequence of calls, the counts of silences and
// which of them the user asked for.
#include "app/DudiAppBase.h"
#include "sound/DSoundManager.h"
#include "sound/MusicInterface.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class VolumePlayer : public Dudi::MusicInterface
{
public:
    void SetVolume(double volume) override { mVolume = volume; }
    double mVolume = -1.0;
};

// "m0.5" sets the music level, "e0.5" the effects level, "s" and "S" silence (the user
// and automatically), "u" and "U" end a silence.
struct VolumeCase
{
    const char* name;
    std::vector<std::string> calls;
    double music;   // what the player plays at
    double effects; // what the sound manager plays at
    int muteCount;
    int autoMuteCount;
};

class VolumeSequences : public testing::TestWithParam<VolumeCase>
{
};

TEST_P(VolumeSequences, LeaveThePlayersAtTheirLevelsOrSilent)
{
    Dudi::DudiAppBase app;
    auto* player = new VolumePlayer();
    auto* manager = new Dudi::DSoundManager(nullptr, nullptr);
    app.mMusicInterface = player;
    app.mSoundManager = manager;
    app.SetMusicLevel(0.8);
    app.SetEffectsLevel(0.7);
    for (const std::string& call : GetParam().calls)
    {
        const double level = call.size() > 1 ? std::stod(call.substr(1)) : 0.0;
        switch (call[0])
        {
        case 'm':
            app.SetMusicLevel(level);
            break;
        case 'e':
            app.SetEffectsLevel(level);
            break;
        case 's':
        case 'S':
            app.Silence(call[0] == 'S');
            break;
        case 'u':
        case 'U':
            app.Unsilence(call[0] == 'U');
            break;
        default:
            FAIL() << call;
        }
    }
    EXPECT_EQ(player->mVolume, GetParam().music);
    EXPECT_EQ(manager->mVolume, GetParam().effects);
    EXPECT_EQ(app.mMuteCount, GetParam().muteCount);
    EXPECT_EQ(app.mAutoMuteCount, GetParam().autoMuteCount);
    EXPECT_EQ(app.IsSilenced(), GetParam().muteCount > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, VolumeSequences,
    testing::Values(
        VolumeCase{"NoSilence", {"m0.5", "e0.25"}, 0.5, 0.25, 0, 0},
        VolumeCase{"OneSilence", {"s"}, 0.0, 0.0, 1, 0},
        VolumeCase{"SilencedThenBack", {"s", "u"}, 0.8, 0.7, 0, 0},
        VolumeCase{"TwoSilencesOneEnded", {"s", "S", "U"}, 0.0, 0.0, 1, 0},
        VolumeCase{"TwoSilencesBothEnded", {"s", "S", "U", "u"}, 0.8, 0.7, 0, 0},
        VolumeCase{"LevelsSetWhileSilencedWait", {"S", "m0.5", "e0.25"}, 0.0, 0.0, 1, 1},
        VolumeCase{"LevelsSetWhileSilencedComeBack", {"S", "m0.5", "e0.25", "U"}, 0.5, 0.25, 0, 0},
        VolumeCase{"EndingWithoutASilenceReappliesTheLevels", {"u", "U"}, 0.8, 0.7, 0, 0},
        VolumeCase{"AnAutomaticEndOfTheUsersSilence", {"s", "U"}, 0.8, 0.7, 0, 0},
        VolumeCase{"TheUsersSilenceOutlastsAnAutomaticEnd", {"s", "s", "U"}, 0.0, 0.0, 1, 0}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

TEST(Volumes, TheLevelsReadBackAsSetWhileSilenced)
{
    Dudi::DudiAppBase app;
    app.SetMusicLevel(0.3);
    app.Silence(true);
    app.SetEffectsLevel(0.6);
    EXPECT_EQ(app.GetMusicLevel(), 0.3);
    EXPECT_EQ(app.GetEffectsLevel(), 0.6);
    // Without a sound manager nothing plays and the system volume reads as 0.
    app.PlayEffect(1);
    app.PlayEffect(1, 50);
    EXPECT_EQ(app.GetSystemVolume(), 0.0);
}

} // namespace
