// The string table: lookups by exact (case-sensitive) id with the caller's default.
#include "DudiAppBase.h"

namespace Dudi
{

std::wstring DudiAppBase::LookupString(const std::string& id, const std::wstring& defaultText) const
{
    const auto found = mStringTable.find(id);
    return found != mStringTable.end() ? found->second : defaultText;
}

void DudiAppBase::DefineString(const std::string& id, const std::wstring& text)
{
    mStringTable[id] = text;
}

} // namespace Dudi
