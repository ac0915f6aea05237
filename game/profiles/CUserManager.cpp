/*
 * Keeps the player profiles in memory and in one UTF-16 text file under the application data
 * folder. Load opens the file, and Read hands it to ProfileReader, which takes key lines and their
 * values block by block, keeps each profile whose block ends properly, bounds bad numbers and
 * counts what it passed over. Any damage makes KeepDamagedFile move the file aside and tell the
 * player. Each setter calls Save, which rebuilds the whole file with Write and replaces it, but
 * only once a damaged file, if any, is out of the way. The active profile is held by name in
 * mActiveName and resolved through GetActiveUser.
 */
#include "CUserManager.h"

#include "ProfileLines.h"
#include "ProfileNumbers.h"

#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "core/FileHelpers.h"
#include "core/StringFormat.h"
#include "core/StringHelpers.h"
#include "game/base/TextPieces.h"
#include "game/text/WideTextFile.h"
#include "platform/files/DamagedFile.h"
#include "platform/files/FileOpen.h"
#include "platform/files/ReplaceFile.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Utf.h"
#include "platform/window/WinCodes.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace Dudi
{

namespace
{
const wchar_t kActiveUser[] = L"active user";
const wchar_t kUsersInfo[] = L"users info";
const wchar_t kName[] = L"name";
const wchar_t kCompleteLevels[] = L"complete levels";
const wchar_t kLevelName[] = L"level name";
const wchar_t kLevelRank[] = L"level rank";
const wchar_t kCompleteLevelsEnd[] = L"complete levels end";
const wchar_t kFlags[] = L"flags";
const wchar_t kFlagsEnd[] = L"flags end";
const wchar_t kScores[] = L"scores";
const wchar_t kMoney[] = L"money";
const wchar_t kSoundVolume[] = L"sound_volume";
const wchar_t kMusicVolume[] = L"music_volume";
const wchar_t kUserEnd[] = L"user end";
const wchar_t kMessageCaption[] = L"Player Profiles";

std::string ProfilesPath()
{
    return platform::ResolvePath(GetAppDataFolder() + "data.dat");
}

// A value line as the debug output quotes it: a damaged file may hold lines of any length.
std::string Quoted(const std::wstring& value)
{
    // Only the first 40 characters are quoted, with an ellipsis inside the quotes when the value
    // is longer.
    constexpr size_t kShown = 40;
    const std::string text = platform::Utf16ToUtf8(value.substr(0, kShown));
    return "\"" + text + (value.size() > kShown ? "...\"" : "\"");
}

// Reads profile blocks and notes what it had to pass over.
class ProfileReader
{
public:
    // One reader spans the whole file: mSkippedLines accumulates over the header and all blocks,
    // while mBlockStarted and mReplacedValues describe the current block.
    ProfileReader(WideTextFile& file, const std::string& path) : mFile(file), mPath(path) {}

    // Empty at the end of the file.
    std::wstring Line() { return ReadProfileLine(mFile); }

    // Only counted here; Damage reports the total.
    void Skipped() { ++mSkippedLines; }

    // True when the block ended with "user end"; false when the file ended first.
    bool ReadBlock(CUser& user)
    {
        // Each key line is followed by its value line, fetched with a further Line(). An unknown
        // key is counted as skipped and dropped alone, so a value left behind is then read as a
        // key and, unless it matches one, skipped too.
        for (std::wstring line = Line(); !line.empty(); line = Line())
        {
            // Any line at all marks the block as begun. A file ending right after the last "user
            // end" therefore loses no profile, while one ending mid-block reports it.
            mBlockStarted = true;
            if (line == kName)
                user.mName = Line();
            else if (line == kScores)
                user.mScores = Number(platform::Utf16ToUtf8(kScores), Line());
            else if (line == kMoney)
                user.mMoney = Number(platform::Utf16ToUtf8(kMoney), Line());
            else if (line == kSoundVolume)
                user.mSoundVolume = Volume(platform::Utf16ToUtf8(kSoundVolume), Line());
            else if (line == kMusicVolume)
                user.mMusicVolume = Volume(platform::Utf16ToUtf8(kMusicVolume), Line());
            else if (line == kCompleteLevels)
            {
                if (!ReadLevels(user))
                    return false;
            }
            else if (line == kFlags)
            {
                if (!ReadFlags(user))
                    return false;
            }
            else if (line == kUserEnd)
            {
                // Replaced values are reported only now, when the block is kept and its name is
                // known.
                ReportReplacedValues(user);
                return true;
            }
            else
                Skipped();
        }
        // The file ended before "user end"; the caller drops this profile.
        return false;
    }

    // The report for the debug output; empty when the file read cleanly.
    std::string Damage(bool sawUsersInfo, bool oddByte) const
    {
        std::string damage;
        const auto add = [&damage](const std::string& what)
        { damage += (damage.empty() ? "" : "; ") + what; };
        if (!sawUsersInfo)
            add("it holds no list of profiles");
        if (mSkippedLines > 0)
            add(std::to_string(mSkippedLines) +
                (mSkippedLines == 1 ? " line not understood was skipped"
                                    : " lines not understood were skipped"));
        // Still set after reading means the last block read lines but never reached "user end".
        if (mBlockStarted)
            add("a profile cut off by the end of the file was dropped");
        if (oddByte)
            add("it ends in half a character");
        return damage;
    }

    // A new block starts; only one cut off after it began counts as lost.
    void StartBlock()
    {
        // Called before each ReadBlock, so a dropped block's replaced values are never reported.
        mBlockStarted = false;
        mReplacedValues.clear();
    }

private:
    bool ReadLevels(CUser& user)
    {
        // Gives false when the file ends before "complete levels end", which also ends the block.
        for (std::wstring line = Line(); !line.empty(); line = Line())
        {
            if (line == kCompleteLevelsEnd)
                return true;
            // A level starts with an empty rank, filled by a following "level rank" line; a later
            // rank line overwrites the rank of the most recent level.
            if (line == kLevelName)
                user.mCompletedLevels.push_back({WStringToString(Line()), std::wstring()});
            // Before any level, the rank's value is left to be read as a line of its own.
            else if (line == kLevelRank && !user.mCompletedLevels.empty())
                user.mCompletedLevels.back().rank = Line();
            else
                Skipped();
        }
        return false;
    }

    bool ReadFlags(CUser& user)
    {
        for (std::wstring key = Line(); !key.empty(); key = Line())
        {
            if (key == kFlagsEnd)
                return true;
            // Each flag is a key line and a value line; the key is kept as read, and its value is
            // bounded by Number.
            user.SetFlag(key, Number("flag " + Quoted(key), Line()));
        }
        return false;
    }

    // The leading integer of the value, held within the limit of a profile's numbers.
    int Number(const std::string& field, const std::wstring& value)
    {
        // A report is queued only when bounding changed the number, so an in-range value reads
        // silently.
        const int number = LeadingInt(value);
        const int bounded = BoundProfileNumber(number);
        if (bounded != number)
            Replaced(field, value, "is beyond the limit", std::to_string(bounded));
        return bounded;
    }

    // A volume is 0..1; a value that is no finite number gives the start volume.
    double Volume(const std::string& field, const std::wstring& value)
    {
        const std::optional<double> volume = LeadingNumber(value);
        if (!volume)
        {
            // %g prints the start volume as 0.8.
            Replaced(field, value, "is no finite number", StrFormat("%g", kProfileStartVolume));
            return kProfileStartVolume;
        }
        if (*volume >= 0 && *volume <= 1)
            return *volume;
        // For example, 1.5 becomes 1 with the note "is outside 0..1; using 1".
        const double bounded = *volume < 0 ? 0.0 : 1.0;
        Replaced(field, value, "is outside 0..1", StrFormat("%g", bounded));
        return bounded;
    }

    void Replaced(const std::string& field, const std::wstring& value, const std::string& why,
                  const std::string& used)
    {
        // Lines wait in mReplacedValues until ReportReplacedValues so that they can name the
        // profile.
        mReplacedValues.push_back(field + " " + Quoted(value) + " " + why + "; using " + used);
    }

    // Once the block is known to be kept, when the profile's name is known too.
    void ReportReplacedValues(const CUser& user) const
    {
        for (const std::string& replaced : mReplacedValues)
            platform::DebugOutput("Profiles file " + mPath + ": profile " + Quoted(user.mName) +
                                  ": " + replaced + "\n");
    }

    WideTextFile& mFile;
    const std::string mPath;
    int mSkippedLines = 0;
    bool mBlockStarted = false;
    std::vector<std::string> mReplacedValues;
};

void WriteLine(std::string& bytes, const std::wstring& text)
{
    // Every line, key or value, ends in a single "\n" after its text.
    WriteWideText(bytes, text);
    WriteWideText(bytes, L"\n");
}

void WriteValue(std::string& bytes, const std::wstring& value)
{
    // Values, unlike key lines, go through EscapeProfileValue before being written.
    WriteLine(bytes, EscapeProfileValue(value));
}
} // namespace

void CUserManager::Load()
{
    // Without a folder to keep them in, every run starts with no profiles.
    const bool kept = HasAppDataFolder();
    const std::string path = ProfilesPath();
    if (kept)
        platform::RemoveLeftoverTemporaries(path);
    WideTextFile file;
    // With no folder the file is never opened. When the folder exists but opening fails, only an
    // existing file counts as damaged, so a first run shows no message.
    if (!kept || !file.Open(path, WideTextFile::Form::Utf16))
    {
        if (kept && FileExists(path))
            KeepDamagedFile(path, "it cannot be opened");
        if (mApp)
        {
            // The app's levels are set to the start volume; they are kept unless an active profile
            // applies its own.
            mApp->SetMusicLevel(0.8f);
            mApp->SetEffectsLevel(0.8f);
        }
        // No save; applies the active profile's volumes if there is one.
        SetActiveUser(mActiveName, false);
        return;
    }
    // Any damage report, even with some profiles read, sends the file aside.
    const std::string damage = Read(file, path);
    if (!damage.empty())
        KeepDamagedFile(path, damage);
}

void CUserManager::KeepDamagedFile(const std::string& path, const std::string& damage)
{
    // Set before the move, so a failed move leaves it set. Every later Save then retries the move
    // first and writes nothing while it keeps failing.
    mDamagedFileInPlace = true;
    const bool movedAside = MoveDamagedFileAside(path);
    // Read straight after the move, before other calls can change errno.
    const std::string reason = std::strerror(errno);
    // Nothing read means no profile to greet, whatever name the file gave.
    if (mUsers.empty())
        mActiveName.clear();
    // For example: "...could not be read whole (it ends in half a character); 3 profiles could be
    // read from it."
    std::string text = "The player profiles in \"" + path + "\" could not be read whole (" +
                       damage + "); " + std::to_string(mUsers.size()) +
                       " profiles could be read from it.\n\n";
    if (movedAside)
        text += "The damaged file is kept as \"" + mDamagedFileAside + "\".";
    else
        text += "The damaged file could not be moved aside (" + reason +
                "), so it is left as it is and nothing is saved until it can be.";
    platform::DebugOutput(text + "\n");
    // The box appears only when the manager has an app; the text always goes to the debug output.
    if (mApp)
        mApp->ShowMessageBox(platform::Utf8ToUtf16(text), kMessageCaption, platform::BoxType::Ok);
    // What could be read takes the place of the damaged file at once.
    if (movedAside && !mUsers.empty())
        Save();
}

bool CUserManager::MoveDamagedFileAside(const std::string& path)
{
    // Nothing damaged waiting means nothing to move, which lets Save call this before every write.
    if (!mDamagedFileInPlace)
        return true;
    const std::string aside = platform::MoveDamagedFileAside(path);
    // errno is saved because FileExists may change it, and restored so the caller's strerror gives
    // the move's reason.
    const int reason = errno;
    // A file gone meanwhile is no longer in the way.
    if (aside.empty() && FileExists(path))
    {
        errno = reason;
        return false;
    }
    // Cleared only after a move, or when the file has gone; in the second case mDamagedFileAside
    // becomes empty.
    mDamagedFileInPlace = false;
    mDamagedFileAside = aside;
    return true;
}

std::string CUserManager::Read(WideTextFile& file, const std::string& path)
{
    ProfileReader reader(file, path);
    bool sawUsersInfo = false;
    // Header lines come before "users info"; only "active user" and its value are taken from them,
    // and the rest are counted as skipped.
    for (std::wstring line = reader.Line(); !line.empty(); line = reader.Line())
    {
        if (line == kUsersInfo)
        {
            sawUsersInfo = true;
            break;
        }
        if (line == kActiveUser)
            mActiveName = reader.Line();
        else
            reader.Skipped();
    }
    // Without "users info" no block is read, and the damage names the missing list.
    while (sawUsersInfo)
    {
        reader.StartBlock();
        auto user = std::make_unique<CUser>(std::wstring());
        // A block cut off by the end of the file ends the loop, and its partly read profile is
        // discarded with the unique_ptr.
        if (!reader.ReadBlock(*user))
            break;
        mUsers.push_back(std::move(user));
    }
    // The report covers skipped lines from the header and from every block, not only the last.
    const std::string damage = reader.Damage(sawUsersInfo, file.HadOddByte());
    if (!damage.empty())
        platform::DebugOutput("Profiles file " + path + " is damaged: " + damage + "; " +
                              std::to_string(mUsers.size()) + " profiles were read\n");
    return damage;
}

std::wstring CUserManager::ActiveNameToWrite() const
{
    // A name that matches no profile is replaced by the first profile's name. With no profiles,
    // the stored name is written as it is, and Write leaves out an empty one.
    if (mUsers.empty() || FindUser(mActiveName))
        return mActiveName;
    return mUsers.front()->mName;
}

// A value can never be empty on reading (empty lines are skipped, so the next key would
// be taken for it): empty names and ranks are left out together with their keys, which
// reads back the same, and flags without a name and levels without a file, which could
// not be read back, are not written.
std::string CUserManager::Write() const
{
    std::string bytes;
    const std::wstring activeName = ActiveNameToWrite();
    if (!activeName.empty())
    {
        WriteLine(bytes, kActiveUser);
        WriteValue(bytes, activeName);
    }
    WriteLine(bytes, kUsersInfo);
    // One block per profile in mUsers order, the order Read appends them, so the order survives a
    // save and load.
    for (const auto& user : mUsers)
    {
        if (!user->mName.empty())
        {
            WriteLine(bytes, kName);
            WriteValue(bytes, user->mName);
        }
        WriteLine(bytes, kCompleteLevels);
        for (const CompletedLevel& level : user->mCompletedLevels)
        {
            if (level.levelFile.empty())
                continue;
            WriteLine(bytes, kLevelName);
            WriteValue(bytes, StringToWString(level.levelFile));
            if (level.rank.empty())
                continue;
            WriteLine(bytes, kLevelRank);
            WriteValue(bytes, level.rank);
        }
        WriteLine(bytes, kCompleteLevelsEnd);
        WriteLine(bytes, kFlags);
        // std::map order: flags are written sorted by key.
        for (const auto& [key, value] : user->mFlags)
        {
            if (key.empty())
                continue;
            WriteValue(bytes, key);
            WriteLine(bytes, WStrFormat(L"%d", value));
        }
        WriteLine(bytes, kFlagsEnd);
        WriteLine(bytes, kScores);
        WriteLine(bytes, WStrFormat(L"%d", user->mScores));
        WriteLine(bytes, kMoney);
        WriteLine(bytes, WStrFormat(L"%d", user->mMoney));
        WriteLine(bytes, kSoundVolume);
        // %f writes six decimals, so 0.8 is saved as 0.800000.
        WriteLine(bytes, WStrFormat(L"%f", user->mSoundVolume));
        WriteLine(bytes, kMusicVolume);
        WriteLine(bytes, WStrFormat(L"%f", user->mMusicVolume));
        WriteLine(bytes, kUserEnd);
    }
    return bytes;
}

bool CUserManager::Save()
{
    // The player was told at start-up that nothing is kept.
    if (!HasAppDataFolder())
        return false;
    const std::string path = ProfilesPath();
    // The damaged file is moved first so that ReplaceFile never writes over it; && skips the write
    // while the move fails.
    if (MoveDamagedFileAside(path) && platform::ReplaceFile(path, Write()))
    {
        mSaveFailing = false;
        return true;
    }
    // errno is read before any further call can change it.
    const std::string reason = std::strerror(errno);
    platform::DebugOutput(path + " cannot be written (" + reason +
                          "): the profiles on disk stay as they were saved last\n");
    // One box for a run of failures: the player is told, and plays on.
    if (mApp && !mSaveFailing)
        mApp->ShowMessageBox(
            platform::Utf8ToUtf16("Your progress could not be saved: \"" + path +
                                  "\" cannot be written (" + reason +
                                  ").\n\nThe game goes on, and each change tries again to save "
                                  "it; until one succeeds, the file keeps what was saved last."),
            kMessageCaption, platform::BoxType::Ok);
    // Reset only by a successful Save, so a new failure after one success shows the box again.
    mSaveFailing = true;
    return false;
}

CUser* CUserManager::GetUser(int index) const
{
    // Out-of-range indices, negative ones included, give nullptr.
    if (index < 0 || index >= GetUserCount())
        return nullptr;
    return mUsers[size_t(index)].get();
}

CUser* CUserManager::FindUser(const std::wstring& name) const
{
    for (const auto& user : mUsers)
    {
        // When names repeat, the first profile with the name is returned.
        if (user->mName == name)
            return user.get();
    }
    return nullptr;
}

CUser* CUserManager::GetActiveUser()
{
    // A stale or empty active name falls back to the first profile.
    if (CUser* user = FindUser(mActiveName))
        return user;
    if (mUsers.empty())
        return nullptr;
    // The stored name is rewritten to match, so GetActiveUserName and later lookups agree with
    // what is returned.
    mActiveName = mUsers.front()->mName;
    return mUsers.front().get();
}

std::wstring CUserManager::GetActiveUserName()
{
    // Called for its effect on mActiveName.
    GetActiveUser();
    return mActiveName;
}

void CUserManager::SetActiveUser(const std::wstring& name, bool save)
{
    mActiveName = name;
    if (save)
        Save();
    // Applied after the optional save, from whichever profile GetActiveUser settles on.
    ApplyUserVolumes();
}

void CUserManager::ApplyUserVolumes()
{
    CUser* user = GetActiveUser();
    // With no app or no profiles, the levels are left as they are.
    if (!mApp || !user)
        return;
    mApp->SetMusicLevel(user->mMusicVolume);
    mApp->SetEffectsLevel(user->mSoundVolume);
}

void CUserManager::AddUser(const std::wstring& name)
{
    auto user = std::make_unique<CUser>(name);
    if (mApp)
    {
        // A new profile starts with the levels now playing rather than kProfileStartVolume.
        user->mMusicVolume = mApp->GetMusicLevel();
        user->mSoundVolume = mApp->GetEffectsLevel();
    }
    mUsers.push_back(std::move(user));
    SetActiveUser(name, true);
    Save();
}

void CUserManager::DeleteUser(const std::wstring& name)
{
    for (auto user = mUsers.begin(); user != mUsers.end(); ++user)
    {
        if ((*user)->mName == name)
        {
            // Only the first profile with the name is erased; the break also keeps the erased
            // iterator from being advanced.
            mUsers.erase(user);
            break;
        }
    }
    // When the active profile is removed, the first remaining one becomes active.
    if (name == mActiveName && !mUsers.empty())
        mActiveName = mUsers.front()->mName;
    Save();
}

bool CUserManager::IsLevelCompleted(const std::string& levelFile)
{
    CUser* user = GetActiveUser();
    if (!user)
        return false;
    for (const CompletedLevel& level : user->mCompletedLevels)
    {
        if (level.levelFile == levelFile)
            return true;
    }
    return false;
}

std::wstring CUserManager::GetLevelRank(const std::string& levelFile)
{
    CUser* user = GetActiveUser();
    if (!user)
        return std::wstring();
    for (const CompletedLevel& level : user->mCompletedLevels)
    {
        if (level.levelFile == levelFile)
            return level.rank;
    }
    return std::wstring();
}

void CUserManager::SetLevelRank(const std::string& levelFile, const std::wstring& rank)
{
    CUser* user = GetActiveUser();
    // An empty file name or rank is refused without saving, since Write could not write it back.
    if (levelFile.empty() || rank.empty() || !user)
        return;
    // IsLevelCompleted checks the same active profile, so the loop finds at least one match.
    // Otherwise the level is appended with whatever rank came.
    if (IsLevelCompleted(levelFile))
    {
        for (CompletedLevel& level : user->mCompletedLevels)
        {
            if (level.levelFile != levelFile)
                continue;
            // Ranks only improve: gold replaces anything, silver replaces all but gold, and any
            // other rank leaves an existing one, so a recorded "silver" stays when "none" comes
            // in.
            if (rank == L"gold" || (rank == L"silver" && level.rank != L"gold"))
                level.rank = rank;
        }
    }
    else
        user->mCompletedLevels.push_back({levelFile, rank});
    Save();
}

int CUserManager::GetFlagW(const std::wstring& name)
{
    CUser* user = GetActiveUser();
    // -1 with no active profile, as for an absent flag.
    return user ? user->GetFlag(name) : -1;
}

int CUserManager::GetFlag(const std::string& name)
{
    return GetFlagW(StringToWString(name));
}

void CUserManager::SetFlagW(const std::wstring& name, int value)
{
    // The save runs even when there is no profile to take the flag.
    if (CUser* user = GetActiveUser())
        user->SetFlag(name, value);
    Save();
}

void CUserManager::SetFlag(const std::string& name, int value)
{
    SetFlagW(StringToWString(name), value);
}

void CUserManager::SetSoundVolume(double volume)
{
    // Stored as given, without bounds; only reading the file back holds it to 0..1.
    if (CUser* user = GetActiveUser())
        user->mSoundVolume = volume;
    Save();
}

void CUserManager::SetMusicVolume(double volume)
{
    if (CUser* user = GetActiveUser())
        user->mMusicVolume = volume;
    Save();
}

} // namespace Dudi
