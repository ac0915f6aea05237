// Reading a command's parameters: lists with define names replaced, and values as
// text, lists of texts and lists of numbers.
#include "resources/DescParserW.h"

#include "core/NumberText.h"

namespace Dudi
{

bool DescParserW::UndefinedName(const std::wstring& name)
{
    // The message reads Unable to Dereference "FOO" for a name FOO, and the result is Error's,
    // which is false.
    return Error(L"Unable to Dereference \"" + name + L"\"");
}

const DataElement* DescParserW::DefineOf(const DataElement& source)
{
    // A list names nothing, so it gives null with no lookup and no report.
    if (source.mIsList)
        return nullptr;
    // FindDefine upper-cases the name, so the token can be used as written; numbers and quoted
    // text are looked up like any other token.
    return FindDefine(static_cast<const SingleDataElementW&>(source).mString);
}

bool DescParserW::ResolveList(const ListDataElement& source, ListDataElement& dest)
{
    // Cleared first, so dest holds only this source's elements; after a failure it keeps what was
    // resolved before the failing element.
    dest.mElementVector.clear();
    for (const std::unique_ptr<DataElement>& child : source.mElementVector)
    {
        if (child->mIsList)
        {
            // The sublist is put in dest before it is filled, so it keeps its position; resolved
            // stays valid because the unique_ptr moved into dest still owns the same object.
            auto list = std::make_unique<ListDataElement>();
            ListDataElement& resolved = *list;
            dest.mElementVector.push_back(std::move(list));
            if (!ResolveList(static_cast<const ListDataElement&>(*child), resolved))
                return false;
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElementW&>(*child).mString;
        // An empty token adds nothing, so dest can be shorter than source.
        if (text.empty())
            continue;
        // Quoted text, with either quote mark, is stored without its quotes and is never looked
        // up; e.g. 'It''s' becomes It's.
        if (text[0] == L'\'' || text[0] == L'"')
        {
            dest.mElementVector.push_back(std::make_unique<SingleDataElementW>(Unquote(text)));
            continue;
        }
        // Any other word must be a define; its stored value is copied as it is and not resolved
        // again, so a define holding a list gives a nested list here.
        if (!IsImmediate(text))
        {
            const DataElement* value = FindDefine(text);
            if (!value)
                return UndefinedName(text);
            dest.mElementVector.push_back(value->Duplicate());
            continue;
        }
        // Numbers are copied as written.
        dest.mElementVector.push_back(child->Duplicate());
    }
    return true;
}

std::wstring DescParserW::DataElementToString(const DataElement& source)
{
    // e.g. a list holding 1 and a list of 2 and 3 gives (1, (2, 3)); quoted text keeps its quotes,
    // since nothing is unquoted here.
    if (!source.mIsList)
        return static_cast<const SingleDataElementW&>(source).mString;
    std::wstring text = L"(";
    const auto& children = static_cast<const ListDataElement&>(source).mElementVector;
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (i > 0)
            text += L", ";
        text += DataElementToString(*children[i]);
    }
    return text + L")";
}

bool DescParserW::DataToString(const DataElement& source, std::wstring& out)
{
    out.clear();
    if (source.mIsList)
        return false;
    // A single value that names a define stands for that define's value; a define holding a list
    // fails with no report.
    const DataElement* value = DefineOf(source);
    if (value)
    {
        if (value->mIsList)
            return false;
        out = Unquote(static_cast<const SingleDataElementW*>(value)->mString);
        return true;
    }
    // Otherwise the value itself is used, unquoted; a number comes back as its digits.
    out = Unquote(static_cast<const SingleDataElementW&>(source).mString);
    return true;
}

bool DescParserW::DataToList(const DataElement& source, ListDataElement& out)
{
    // A written list is resolved element by element; a single value must name a define that holds
    // a list, or the result is false with no report.
    if (source.mIsList)
        return ResolveList(static_cast<const ListDataElement&>(source), out);
    const DataElement* value = DefineOf(source);
    if (!value || !value->mIsList)
        return false;
    // The define's stored list is assigned as it is, with no further resolving.
    out = static_cast<const ListDataElement&>(*value);
    return true;
}

bool DescParserW::DataToStringVector(const DataElement& source, std::vector<std::wstring>& out)
{
    out.clear();
    ListDataElement resolved;
    // list points at the resolved copy for a written list, or straight at the define's stored
    // list, which is then read in place.
    const ListDataElement* list = &resolved;
    if (source.mIsList)
    {
        if (!ResolveList(static_cast<const ListDataElement&>(source), resolved))
            return false;
    }
    else
    {
        const DataElement* value = DefineOf(source);
        // A single value must name a define; a number or an unknown word is reported as Unable to
        // Dereference.
        if (!value)
            return UndefinedName(static_cast<const SingleDataElementW&>(source).mString);
        // A define holding one value is not a list of strings, so this is false with no report.
        if (!value->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(value);
    }
    for (const std::unique_ptr<DataElement>& child : list->mElementVector)
    {
        // Only a flat list qualifies: one nested list empties out and the call fails, so (a, (b))
        // gives false.
        if (child->mIsList)
        {
            out.clear();
            return false;
        }
        // Texts come out as stored: ResolveList has already removed quotes, but a define's list is
        // taken unchanged.
        out.push_back(static_cast<const SingleDataElementW&>(*child).mString);
    }
    return true;
}

namespace
{

template <typename Number, typename Convert>
bool StringsToNumbers(const std::vector<std::wstring>& texts, std::vector<Number>& out,
                      Convert convert)
{
    for (const std::wstring& text : texts)
    {
        Number value{};
        // Stops at the first text that does not convert, leaving out with the numbers before it;
        // (1, x, 3) leaves 1.
        if (!convert(text, &value))
            return false;
        out.push_back(value);
    }
    return true;
}

} // namespace

bool DescParserW::DataToIntVector(const DataElement& source, std::vector<int32_t>& out)
{
    // Cleared here as well, so out is left empty when DataToStringVector fails.
    out.clear();
    std::vector<std::wstring> texts;
    if (!DataToStringVector(source, texts))
        return false;
    // Each text goes through WStringToInt, so the list must be flat and every element must be a
    // number.
    return StringsToNumbers(texts, out, WStringToInt);
}

bool DescParserW::DataToDoubleVector(const DataElement& source, std::vector<double>& out)
{
    out.clear();
    std::vector<std::wstring> texts;
    if (!DataToStringVector(source, texts))
        return false;
    // Works as the integer case but with WStringToDouble, so (0.5, 1) gives 0.5 and 1.0.
    return StringsToNumbers(texts, out, WStringToDouble);
}

} // namespace Dudi
