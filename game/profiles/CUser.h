// One player profile: finished levels with their ranks, score and coin totals, the two
// volumes and the named flags. Callers read the fields of the active profile directly,
// and the boards add to the totals directly; such changes reach the file with the next
// save of the profile manager.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Dudi
{

// Both volumes of a new profile, and of one whose file gives no usable volume.
constexpr double kProfileStartVolume = 0.8;

// A level finished (or, against an opponent, lost) under this profile.
struct CompletedLevel
{
    // The level's path as the boards name it ("data/configs/level_3.xml").
    std::string levelFile;
    // "gold", "silver", "none", "not_win", or whatever text was recorded.
    std::wstring rank;
};

class CUser
{
public:
    explicit CUser(const std::wstring& name) : mName(name) {}

    // -1 when the flag is absent.
    int GetFlag(const std::wstring& name) const;
    void SetFlag(const std::wstring& name, int value);

    std::wstring mName;
    // In the order they were first recorded.
    std::vector<CompletedLevel> mCompletedLevels;
    int mScores = 0;
    int mMoney = 0;
    double mMusicVolume = kProfileStartVolume;
    double mSoundVolume = kProfileStartVolume;
    // Ordered by key in code-unit order: "disable_tips", "tutorial",
    // "competition_open_help", and per cell kind its name followed by "_help_flag".
    std::map<std::wstring, int> mFlags;
};

} // namespace Dudi
