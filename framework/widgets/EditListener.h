// What an edit field reports to its owner, and what it asks of it. Every operation has a
// default, so an owner overrides only what it needs; a field names itself by its id.
#pragma once

#include <string>

namespace Dudi
{

class EditListener
{
public:
    // Enter was pressed.
    virtual void EditTextEntered(int /*id*/, const std::wstring& /*text*/) {}
    // Whether the field may act on this key-down.
    virtual bool EditAllowKey(int /*id*/, int /*keyCode*/) { return true; }
    // Whether this pasted character may go into the text.
    virtual bool EditAllowChar(int /*id*/, wchar_t /*character*/) { return true; }
    // After every key the field acted on, with the resulting text; false puts back the
    // text, cursor and selection of before the key.
    virtual bool EditTextChanged(int /*id*/, const std::wstring& /*text*/) { return true; }

protected:
    // Listeners are never deleted through this interface.
    ~EditListener() = default;
};

} // namespace Dudi
