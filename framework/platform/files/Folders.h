// Where the program and its per-user files live.
#pragma once

#include <string>

namespace platform
{

// The running program's executable file; empty when the system cannot say.
std::string ExecutablePath();

// The folder that holds the running executable, ending in '/'.
std::string ExecutableFolder();

// Per-user data: $XDG_DATA_HOME (default ~/.local/share) / company / product, ending
// in '/'. Saves, caches, screenshots and demos go here. The home is $HOME, else the home
// of the user's account; a folder that every user can write to is never used. Empty when
// the user has no home: nothing is then saved, and the log says so once.
std::string AppDataRoot(const std::string& company, const std::string& product);

// Per-user settings: $XDG_CONFIG_HOME (default ~/.config) / company / product, ending
// in '/', found as AppDataRoot finds its folder; empty when the user has no home. The
// settings store keeps its file here.
std::string SettingsRoot(const std::string& company, const std::string& product);

// Private per-session folder for sockets and lock files, ending in '/': $XDG_RUNTIME_DIR,
// else dudi-runtime-<uid> in the temporary folder ($TMPDIR when absolute, else /tmp),
// made with mode 0700 when missing. That one is used only when it is a folder, not a link,
// that the user owns and no one else may open; otherwise the result is empty, and there is
// no private folder to be had.
std::string RuntimeFolder();

// Creates the folder and every missing parent with mode 0700; true when it exists after.
bool MakeFolders(const std::string& path);

// Makes the folder (resolved as ResolvePath does) the working folder; false when it
// cannot be entered.
bool ChangeWorkingFolder(const std::string& path);

} // namespace platform
