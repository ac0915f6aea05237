// The application's persistent settings: generic reads and writes of values under the
// registry key, and the fixed set of settings loaded at start-up and saved at shutdown.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "core/StringHelpers.h"

#include "platform/window/WinCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Dudi
{

namespace
{
std::string FourBytes(uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

const char kDemoJumpTime[] = "DemoJumpTime";
constexpr uint32_t kSettingsRetryMs = 30000;
// Window positions as the desktop's 16-bit coordinates can hold them, so that the
// placement's sums cannot overflow.
constexpr int kPositionMin = -32768;
constexpr int kPositionMax = 32767;
constexpr size_t kDemoJumpTimeBuffer = 1000;
} // namespace

platform::SettingsStore* DudiAppBase::RegistryStore()
{
    std::string key = mRegistryKey;
    if (!key.empty() && (key.back() == '\\' || key.back() == '/'))
        key.pop_back();
    if (key.empty())
        return nullptr;
    if (!mRegistryStore || mRegistryStoreKey != key)
    {
        mRegistryStore = std::make_unique<platform::SettingsStore>(key);
        mRegistryStoreKey = key;
    }
    return mRegistryStore.get();
}

platform::SettingsStore* DudiAppBase::LocateValue(const std::string& valueName, std::string& subKey,
                                                  std::string& name)
{
    // "group\name" is the value "name" of the sub-key "group".
    const size_t slash = valueName.rfind('\\');
    subKey = slash == std::string::npos ? std::string() : valueName.substr(0, slash);
    name = slash == std::string::npos ? valueName : valueName.substr(slash + 1);
    return RegistryStore();
}

bool DudiAppBase::RegWriteValue(const std::string& valueName, uint32_t type,
                                const unsigned char* data, uint32_t byteCount)
{
    std::string subKey;
    std::string name;
    platform::SettingsStore* store = LocateValue(valueName, subKey, name);
    if (!store)
        return false;
    // A replayed run answers from its recording and leaves the store alone.
    if (mPlayingDemo)
    {
        if (mDemoClosing)
            return true;
        DemoEvent answer;
        return DemoTakeExchange(DemoCommand::RegistryWrite, answer) && answer.flag;
    }
    platform::SettingsValue value;
    value.type = type;
    value.bytes.assign(reinterpret_cast<const char*>(data), byteCount);
    const bool written = store->Write(subKey, name, value);
    DemoRecord(DemoEvent::Flag(DemoCommand::RegistryWrite, written));
    return written;
}

bool DudiAppBase::RegWriteText(const std::string& valueName, const std::string& text)
{
    return gDudiAppBase &&
           gDudiAppBase->RegWriteValue(valueName, platform::RegType::Sz,
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       uint32_t(text.size()));
}

bool DudiAppBase::RegWriteInt(const std::string& valueName, int value)
{
    const std::string bytes = FourBytes(uint32_t(value));
    return RegWriteValue(valueName, platform::RegType::Dword,
                         reinterpret_cast<const unsigned char*>(bytes.data()), 4);
}

bool DudiAppBase::RegWriteFlag(const std::string& valueName, bool value)
{
    return RegWriteInt(valueName, value ? 1 : 0);
}

bool DudiAppBase::RegReadValue(const std::string& valueName, uint32_t& type, unsigned char* data,
                               uint32_t& byteCount)
{
    std::string subKey;
    std::string name;
    platform::SettingsStore* store = LocateValue(valueName, subKey, name);
    if (!store)
        return false;
    DemoEvent answer = DemoEvent::Long(DemoCommand::RegistryRead);
    if (mPlayingDemo)
    {
        if (mDemoClosing || !DemoTakeExchange(DemoCommand::RegistryRead, answer) || !answer.flag)
            return false;
    }
    else
    {
        platform::SettingsValue value;
        answer.flag = store->Read(subKey, name, value) && value.bytes.size() <= byteCount;
        if (answer.flag)
        {
            answer.number = value.type;
            answer.bytes = value.bytes;
        }
        DemoRecord(answer);
        if (!answer.flag)
            return false;
    }
    type = answer.number;
    // A recording made with a larger buffer gives no more than this one holds.
    byteCount = std::min(byteCount, uint32_t(answer.bytes.size()));
    if (byteCount > 0)
        std::memcpy(data, answer.bytes.data(), byteCount);
    return true;
}

bool DudiAppBase::RegReadInt(const std::string& valueName, int& value)
{
    unsigned char bytes[4];
    uint32_t type = 0;
    uint32_t count = sizeof(bytes);
    if (!RegReadValue(valueName, type, bytes, count) || type != platform::RegType::Dword ||
        count != 4)
        return false;
    value = int(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                uint32_t(bytes[3]) << 24);
    return true;
}

bool DudiAppBase::RegReadFlag(const std::string& valueName, bool& value)
{
    int number = 0;
    if (!RegReadInt(valueName, number))
        return false;
    value = number != 0;
    return true;
}

void DudiAppBase::RegDeleteEntry(const std::wstring& valueName)
{
    std::string subKey;
    std::string name;
    if (platform::SettingsStore* store = LocateValue(WStringToString(valueName), subKey, name))
        store->Delete(subKey, name);
}

void DudiAppBase::LoadRegistrySettings()
{
    mRegistryLoaded = true;
    mRegistryKey = WStringToString(LookupString("RegistryKey", StringToWString(mRegistryKey)));
    if (mRegistryKey.empty())
        return;

    // The file may have been edited or damaged: every number is brought into the range
    // its setting has a meaning for.
    int value = 0;
    bool flag = false;
    if (RegReadInt("MusicVolume", value))
        mMusicVolume = std::clamp(value, 0, 100) / 100.0;
    if (RegReadInt("SfxVolume", value))
        mSfxVolume = std::clamp(value, 0, 100) / 100.0;
    // Only the user's own silence is saved, and it is one.
    if (RegReadInt("Muted", value))
        mMuteCount = std::clamp(value, 0, 1);
    if (RegReadInt("ScreenMode", value))
        mWindowed = value == 0;
    if (RegReadInt("PreferredX", value))
        mPreferredX = std::clamp(value, kPositionMin, kPositionMax);
    if (RegReadInt("PreferredY", value))
        mPreferredY = std::clamp(value, kPositionMin, kPositionMax);
    // No cursor is shown yet, so taking the flag is all that applying it means here.
    if (RegReadInt("CustomCursors", value))
        mCustomCursors = value != 0;
    if (RegReadFlag("WaitForVSync", flag))
        mWaitForVSync = flag;
    if (RegReadFlag("NoSound", flag))
        mNoSound = flag;
    if (RegReadFlag("Mp3Sounds", flag))
        mMp3Sounds = flag;
    // "InProgress" stays 1 from here until a clean save, so a run that dies leaves it set.
    if (RegReadInt("InProgress", value))
        mLastRunEndedCleanly = value == 0;
    if (!mScreenSaverMode)
        RegWriteInt("InProgress", 1);
    FlushSettings();
}

void DudiAppBase::SaveRegistrySettings()
{
    // A volume beyond 0..1 would pass the range of an int as a percent. One that is no
    // number at all leaves the file's last good volume.
    const auto writeVolume = [this](const char* name, double volume)
    {
        if (!std::isnan(volume))
            RegWriteInt(name, int(std::clamp(volume, 0.0, 1.0) * 100));
    };
    writeVolume("MusicVolume", mMusicVolume);
    writeVolume("SfxVolume", mSfxVolume);
    // Only the user's own silence is kept, not one from a minimised window.
    RegWriteInt("Muted", mMuteCount > mAutoMuteCount ? 1 : 0);
    RegWriteInt("ScreenMode", mWindowed ? 0 : 1);
    RegWriteInt("PreferredX", mPreferredX);
    RegWriteInt("PreferredY", mPreferredY);
    RegWriteInt("CustomCursors", mCustomCursors ? 1 : 0);
    RegWriteInt("InProgress", 0);
    RegWriteFlag("WaitForVSync", mWaitForVSync);
    FlushSettings();
}

void DudiAppBase::FlushSettings()
{
    if (mRegistryStore)
        mRegistryStore->Flush();
}

void DudiAppBase::FlushSettingsAfterStep()
{
    if (mRegistryStore)
        mRegistryStore->FlushPaced(kSettingsRetryMs);
}

void DudiAppBase::UndoRunMark()
{
    // Straight to the store: the demo's own settings answer everything after this.
    platform::SettingsStore* store = RegistryStore();
    if (!mRegistryLoaded || mScreenSaverMode || !store)
        return;
    platform::SettingsValue value;
    value.type = platform::RegType::Dword;
    value.bytes = FourBytes(mLastRunEndedCleanly ? 0 : 1);
    store->Write("", "InProgress", value);
}

std::string DudiAppBase::ReadDemoJumpTime()
{
    platform::SettingsStore* store = RegistryStore();
    platform::SettingsValue value;
    if (!store || !store->Read("", kDemoJumpTime, value) ||
        value.bytes.size() > kDemoJumpTimeBuffer)
        return std::string();
    return value.bytes.substr(0, value.bytes.find('\0'));
}

void DudiAppBase::WriteDemoJumpTime(const std::string& text)
{
    platform::SettingsStore* store = RegistryStore();
    if (!store)
        return;
    platform::SettingsValue value;
    value.type = platform::RegType::Sz;
    value.bytes = text;
    value.bytes += '\0';
    store->Write("", kDemoJumpTime, value);
}

} // namespace Dudi
