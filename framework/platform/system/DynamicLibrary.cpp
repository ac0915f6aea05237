/*
 * Wraps a dlopen handle in a heap object that the caller owns until FreeDynamicLibrary closes and
 * deletes it.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>

namespace platform
{

class DynamicLibrary
{
public:
    void* mHandle = nullptr;
};

DynamicLibrary* LoadDynamicLibrary(const std::string& name)
{
    // RTLD_NOW makes an unresolved symbol fail the load here rather than at a later call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    DynamicLibrary* library = new DynamicLibrary;
    library->mHandle = handle;
    return library;
}

void* FindLibrarySymbol(DynamicLibrary* library, const char* name)
{
    return library ? dlsym(library->mHandle, name) : nullptr;
}

void FreeDynamicLibrary(DynamicLibrary* library)
{
    if (!library)
        return;
    dlclose(library->mHandle);
    delete library;
}

} // namespace platform
