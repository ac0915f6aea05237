// Libraries the program can do without, loaded by name while it runs: a feature that
// needs one (an optional codec) is simply off when the library is missing.
#pragma once

#include <string>

namespace platform
{

class DynamicLibrary;

// The library found by the system's usual search for the name, or null.
DynamicLibrary* LoadDynamicLibrary(const std::string& name);
// The address of an exported symbol, or null when the library has none of that name.
void* FindLibrarySymbol(DynamicLibrary* library, const char* name);
// Unloads the library; every address found in it becomes invalid. Null is ignored.
void FreeDynamicLibrary(DynamicLibrary* library);

} // namespace platform
