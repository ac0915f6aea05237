// The per-user settings of one application, standing in for the Windows registry that
// the application code was designed against: keys holding typed values, key and value
// names that ignore letter case, sub-keys named by '\'-separated paths, and every
// change on disk at once. The values live in one text file below SettingsRoot,
// replaced atomically on each change and readable by the user alone.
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
    // every operation on it fails.
    explicit SettingsStore(const std::string& applicationKey);

    const std::string& FilePath() const { return mPath; }

    // subKey is a path below the application key: "" for the key itself, "Test3D",
    // "A\B". A missing key or value reads as false and leaves value unchanged.
    bool Read(const std::string& subKey, const std::string& name, SettingsValue& value) const;
    // Creates the sub-key when it is missing. False when the file cannot be written;
    // the store then keeps what it held before.
    bool Write(const std::string& subKey, const std::string& name, const SettingsValue& value);
    // False when there was no such value or the file cannot be written.
    bool Delete(const std::string& subKey, const std::string& name);

private:
    struct NoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Values = std::map<std::string, SettingsValue, NoCaseLess>;
    using Keys = std::map<std::string, Values, NoCaseLess>;

    // The file is read on first use; a damaged or unreadable file counts as empty.
    const Keys& Contents() const;
    bool Save(const Keys& keys);

    std::string mPath;
    mutable bool mLoaded = false;
    mutable Keys mKeys;
};

} // namespace platform
