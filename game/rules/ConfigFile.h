// Reading the game's XML configuration files (levels, cells) with the framework's
// reader: every start tag in document order, and numbers, names and points from their
// attributes. Numbers are read from the value's leading digits, so "12px" reads 12 and
// a value that is no number reads 0; names are the wide text narrowed.
#pragma once

#include "resources/XMLElement.h"

#include <functional>
#include <string>

namespace Dudi
{

// Calls visit for every start tag of the file; false when the file cannot be opened.
// A syntax error ends the walk; both are reported on the debug output with the file.
bool ReadStartElements(const std::string& path,
                       const std::function<void(const XMLElement&)>& visit);

// Each leaves value unchanged and answers false when the attribute is absent.
bool ReadInt(const XMLElement& element, const wchar_t* name, int& value);
bool ReadFloat(const XMLElement& element, const wchar_t* name, float& value);
bool ReadFlag(const XMLElement& element, const wchar_t* name, bool& value);
bool ReadText(const XMLElement& element, const wchar_t* name, std::string& value);
// Two numbers apart by spaces; any other count of pieces keeps the point.
bool ReadPoint(const XMLElement& element, const wchar_t* name, float& x, float& y);

// "Level file data/x.xml: text" on the debug output.
void ReportFileProblem(const std::string& kind, const std::string& path, const std::string& text);

// A level's grid corner on the logical screen, from 0 to below span: the value itself, or
// else the fallback, reported.
int CornerOnScreen(int value, int fallback, int span, const char* attribute,
                   const std::string& levelFile);

} // namespace Dudi
