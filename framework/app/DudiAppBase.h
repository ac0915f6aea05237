// The application object: one per process, created by the program entry as the
// game's own application class. It owns the application-wide settings and managers
// and carries the main loop; framework code reaches it through gDudiAppBase.
#pragma once

#include "platform/SettingsStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Dudi
{

class DudiAppBase
{
public:
    DudiAppBase();
    virtual ~DudiAppBase();

    DudiAppBase(const DudiAppBase&) = delete;
    DudiAppBase& operator=(const DudiAppBase&) = delete;

    // Whether drawing goes through the 3-D path (DudiAppBase3D.cpp).
    virtual bool IsHardware3D();

    // String table: framework texts by id, each lookup carrying its built-in default.
    std::wstring LookupString(const std::string& id, const std::wstring& defaultText) const;
    void DefineString(const std::string& id, const std::wstring& text);

    // Settings kept under the registry key (a per-user settings file). A value name
    // "group\name" addresses the value name in the sub-key group. With no registry key
    // every read and write fails.
    bool RegWriteValue(const std::string& valueName, uint32_t type, const unsigned char* data,
                       uint32_t byteCount);
    // Text without its terminating zero, written through the process's application.
    static bool RegWriteText(const std::string& valueName, const std::string& text);
    bool RegWriteInt(const std::string& valueName, int value);
    bool RegWriteFlag(const std::string& valueName, bool value);
    // byteCount gives the buffer's size and receives the value's; a value larger than
    // the buffer fails.
    bool RegReadValue(const std::string& valueName, uint32_t& type, unsigned char* data,
                      uint32_t& byteCount);
    // Only 4-byte numbers read; value is left alone otherwise.
    bool RegReadInt(const std::string& valueName, int& value);
    bool RegReadFlag(const std::string& valueName, bool& value);
    void RegDeleteEntry(const std::wstring& valueName);
    // The fixed set of settings, read at start-up and written at shutdown.
    virtual void LoadRegistrySettings();
    virtual void SaveRegistrySettings();
    // The demo jump-to-time box's last text, kept apart from demo recording and playback.
    std::string ReadDemoJumpTime();
    void WriteDemoJumpTime(const std::string& text);

    std::map<std::string, std::wstring> mStringTable;

    std::string mRegistryKey; // "Company\Product"; empty: no settings storage
    int mPreferredX = -1;     // windowed position, -1 for centred
    int mPreferredY = -1;
    double mMusicVolume = 0.85; // 0..1
    double mSfxVolume = 0.85;
    bool mWindowed = true;
    bool mScreenSaverMode = false;
    bool mRegistryLoaded = false;
    int mMuteCount = 0;     // every active silence
    int mAutoMuteCount = 0; // the silences the user did not ask for
    bool mCustomCursors = false;
    bool mWaitForVSync = false;
    // Read at start-up: false when the previous run never saved its settings.
    bool mLastRunEndedCleanly = true;

private:
    // The store of the current registry key, or null when there is none.
    platform::SettingsStore* RegistryStore();
    // Splits "group\name" into sub-key and value name; the store as RegistryStore.
    platform::SettingsStore* LocateValue(const std::string& valueName, std::string& subKey,
                                         std::string& name);

    std::unique_ptr<platform::SettingsStore> mRegistryStore;
    std::string mRegistryStoreKey;
};

// The one application of the process; set by the constructor, cleared by the destructor.
extern DudiAppBase* gDudiAppBase;

} // namespace Dudi
