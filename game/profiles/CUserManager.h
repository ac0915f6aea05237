// All player profiles and the name of the active one, kept in "data.dat" in the
// application-data folder: little-endian UTF-16 without a signature, one key or value
// per line, every line ended by LF. The whole file is written again after every change,
// through a temporary file renamed over the old one, so that a failed or interrupted
// save leaves the last good file. The reader is driven by keys: it skips what it does
// not know, drops a profile cut off by the end of the file, and says in the debug
// output what it could not read.
#pragma once

#include "game/profiles/CUser.h"

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class DudiAppBase;
class WideTextFile;

class CUserManager
{
public:
    // The application's volumes are read and set through app; null leaves them alone.
    explicit CUserManager(DudiAppBase* app) : mApp(app) {}

    // Without a file: no profiles, and both application volumes become 0.8. With one,
    // the profiles it holds; the application's volumes are left as they are. A file that
    // could not be read whole is moved aside, never written over, and the player is
    // told where it is; what could be read is saved in its place. Temporary files of
    // saves cut short are removed. Without an application-data folder (HasAppDataFolder)
    // nothing is read and nothing is saved: the profiles live in memory only.
    void Load();
    // False, with a line in the debug output, when the file could not be replaced; the
    // change then lives in memory only. The first failure after a success is shown to
    // the player in a message box.
    bool Save();

    // The profiles of the file's text, appended to those held; "active user" sets the
    // active name. Load reads the file through it. What was damaged, empty when the
    // text read cleanly. Numbers are held within their range: a volume that is no number
    // reads as the start volume. The debug output names the file by path and each value
    // that could not be taken as it stands.
    std::string Read(WideTextFile& file, const std::string& path);
    // The file's bytes for the profiles held.
    std::string Write() const;

    int GetUserCount() const { return int(mUsers.size()); }
    // Null when the index is out of range.
    CUser* GetUser(int index) const;
    // The first profile of exactly that name, null when none.
    CUser* FindUser(const std::wstring& name) const;

    // The profile of the active name. When none has it and profiles exist, the first
    // profile becomes the active one. Null without profiles.
    CUser* GetActiveUser();
    std::wstring GetActiveUserName();
    // With save, the file is written; then the profile's volumes are applied.
    void SetActiveUser(const std::wstring& name, bool save);

    // A new profile with the application's current volumes, appended, made active and
    // saved.
    void AddUser(const std::wstring& name);
    // Removes the first profile of that name; when it was the active one, the first
    // remaining profile becomes active (the name stays when none remains). Always saves.
    void DeleteUser(const std::wstring& name);

    // About the active profile; false or empty without one.
    bool IsLevelCompleted(const std::string& levelFile);
    std::wstring GetLevelRank(const std::string& levelFile);
    // A recorded level is only improved: "gold" replaces any rank, "silver" any but
    // "gold", other ranks change nothing. A new level is appended with its rank. Empty
    // level files or ranks, and the lack of an active profile, change nothing.
    void SetLevelRank(const std::string& levelFile, const std::wstring& rank);

    // -1 when the flag is absent or there is no active profile.
    int GetFlagW(const std::wstring& name);
    int GetFlag(const std::string& name);
    // Set on the active profile when there is one, then saved.
    void SetFlagW(const std::wstring& name, int value);
    void SetFlag(const std::string& name, int value);
    void SetSoundVolume(double volume);
    void SetMusicVolume(double volume);

private:
    // The application takes the active profile's volumes, when there is one.
    void ApplyUserVolumes();
    // The active name as the file must hold it: never empty while profiles exist, since
    // the reader would take the next key for the name.
    std::wstring ActiveNameToWrite() const;

    // Tells the player (and the debug output) about the damaged file, after moving it
    // aside; without profiles read, there is no active name either.
    void KeepDamagedFile(const std::string& path, const std::string& damage);
    // Moves a damaged file still at path aside; false (errno set) while it stays there.
    bool MoveDamagedFileAside(const std::string& path);

    DudiAppBase* mApp;
    std::wstring mActiveName;
    // The file read was damaged and still lies where a save would write.
    bool mDamagedFileInPlace = false;
    std::string mDamagedFileAside;
    // The last save failed; the player has been told.
    bool mSaveFailing = false;
    // Each profile keeps its place in memory while the list changes.
    std::vector<std::unique_ptr<CUser>> mUsers;
};

} // namespace Dudi
