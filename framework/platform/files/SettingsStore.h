// The per-user settings of one application, standing in for the Windows registry that
// the application code was designed against: keys holding typed values, key and value
// names that ignore letter case, and sub-keys named by '\'-separated paths. The values
// live in one text file below SettingsRoot, readable by the user alone and replaced
// atomically. Changes are kept in memory until Flush (or the store's end) writes them
// all at once, so that a burst of changes costs one write.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform
{

struct SettingsValue
{
    uint32_t type = 0; // a RegType number (WinCodes.h)
    std::string bytes;
};

class SettingsStore
{
public:
    // applicationKey is the application's own key, "Company\Product" ('\' or '/'
    // separate; deeper keys nest further folders): its file is "settings.cfg" in
    // SettingsRoot(company, product). Empty, "." and ".." parts are dropped so that the
    // file stays below the settings root; a key with no part left has no file, and
    // every operation on it fails. When the user has no home (SettingsRoot is empty),
    // the values live in memory only, for as long as the store.
    explicit SettingsStore(const std::string& applicationKey);
    // Writes the changes still waiting.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& FilePath() const { return mPath; }

    // subKey is a path below the application key: "" for the key itself, "Test3D",
    // "A\B". A missing key or value reads as false and leaves value unchanged.
    bool Read(const std::string& subKey, const std::string& name, SettingsValue& value) const;
    // Creates the sub-key when it is missing. False when the key has no file. The change
    // reaches the file at the next Flush.
    bool Write(const std::string& subKey, const std::string& name, const SettingsValue& value);
    // False when there was no such value.
    bool Delete(const std::string& subKey, const std::string& name);
    // Replaces the file when something changed since it was last written. False when it
    // cannot be written; the changes then wait for the next Flush. A failure is logged
    // once, and so is the first success after it.
    bool Flush();
    // Flush for callers that flush on every step of a loop: after a failed write, the
    // next try waits until retryMs have passed (on the clock's tick).
    bool FlushPaced(uint32_t retryMs);
    bool HasChanges() const { return mChanged; }

private:
    struct NoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Values = std::map<std::string, SettingsValue, NoCaseLess>;
    using Keys = std::map<std::string, Values, NoCaseLess>;

    // The file is read on first use, when the temporary files of saves cut short are
    // removed too. An unreadable file counts as empty; a damaged line is skipped (with
    // the values below it when it names a key), and the rest is kept.
    Keys& Contents() const;

    std::string mPath;
    // No file for want of a home: values are kept, never written.
    bool mInMemory = false;
    mutable bool mLoaded = false;
    mutable Keys mKeys;
    // Something changed since the file was last written.
    bool mChanged = false;
    // The last write failed; mLastTryMs is when it was tried.
    bool mWriteFailing = false;
    uint32_t mLastTryMs = 0;
};

} // namespace platform
