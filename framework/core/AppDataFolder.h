// The process-wide folder for per-user files (profiles, caches, screenshots, demos).
// Start-up sets it once, before other threads exist; everything else reads copies.
#pragma once

#include <string>

namespace Dudi
{

// Empty until set; otherwise it ends in a separator.
std::string GetAppDataFolder();

// Stores the folder, appending a backslash unless it is empty or ends in a separator.
void SetAppDataFolder(const std::string& folder);

// For a user with no home: the folder is empty and HasAppDataFolder false until a
// folder is set again. Nothing is then kept: no profiles, caches or screenshots.
void SetNoAppDataFolder();
bool HasAppDataFolder();

} // namespace Dudi
