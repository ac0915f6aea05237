// The values of the descriptor language: a word or quoted string, or a list of values
// that may hold lists again. The parser builds a tree of them for each command.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class DataElement
{
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    // A deep copy owned by the caller.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool mIsList;

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

class SingleDataElementW : public DataElement
{
public:
    SingleDataElementW() : DataElement(false) {}
    explicit SingleDataElementW(std::wstring value) : DataElement(false), mString(std::move(value))
    {
    }
    SingleDataElementW(const SingleDataElementW&) = default;
    std::unique_ptr<DataElement> Duplicate() const override;

    // A token as read, quotes included; a value made by resolving a list holds the
    // unquoted text.
    std::wstring mString;
};

class ListDataElement : public DataElement
{
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    // Replaces the children by copies of the other list's.
    ListDataElement& operator=(const ListDataElement& other);
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> mElementVector;
};

} // namespace Dudi
