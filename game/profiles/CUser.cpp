/*
 * Looks up and stores a profile's named flags; SetFlag adds or overwrites, and a missing flag
 * reads as -1.
 */
#include "CUser.h"

namespace Dudi
{

int CUser::GetFlag(const std::wstring& name) const
{
    const auto found = mFlags.find(name);
    return found != mFlags.end() ? found->second : -1;
}

void CUser::SetFlag(const std::wstring& name, int value)
{
    mFlags[name] = value;
}

} // namespace Dudi
