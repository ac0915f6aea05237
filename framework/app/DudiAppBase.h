// The application object: one per process, created by the program entry as the
// game's own application class. It owns the application-wide settings and managers
// and carries the main loop; framework code reaches it through gDudiAppBase.
#pragma once

#include <map>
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

    // String table: framework texts by id, each lookup carrying its built-in default.
    std::wstring LookupString(const std::string& id, const std::wstring& defaultText) const;
    void DefineString(const std::string& id, const std::wstring& text);

    std::map<std::string, std::wstring> mStringTable;
};

// The one application of the process; set by the constructor, cleared by the destructor.
extern DudiAppBase* gDudiAppBase;

} // namespace Dudi
