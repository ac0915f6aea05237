// Path arithmetic on program paths. Both '\' and '/' separate components; the
// functions that add a separator say which one they write. Nothing here touches the
// file system.
#pragma once

#include <string>

namespace Dudi
{

// relativePath resolved against folder: leading "." and ".." components are applied to
// the folder, a leading separator goes to the folder's root, and a path with a drive
// ("C:...") is taken as it is. The result uses one kind of separator: the backslash
// when either argument has one, else the slash.
std::string GetPathFrom(const std::string& relativePath, const std::string& folder);

// The last component without its extension: "data\img\shell.png" gives "shell".
std::string GetFileName(const std::string& path);

// Everything before the last separator; empty when there is none.
std::string GetFileDir(const std::string& path);

// Drops one final separator.
std::string RemoveTrailingSlash(const std::string& path);

// Appends a backslash unless the path is empty or already ends in a separator.
std::string AddTrailingSlash(const std::string& path);

} // namespace Dudi
