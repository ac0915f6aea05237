// Copies of descriptor values.
#include "resources/DataElement.h"

namespace Dudi
{

std::unique_ptr<DataElement> SingleDataElementW::Duplicate() const
{
    // The copy constructor copies the string and the list flag.
    return std::make_unique<SingleDataElementW>(*this);
}

// Children are unique_ptrs and cannot be copied, so the base is built as a list and the assignment
// makes the deep copy.
ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    *this = other;
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Without this guard, clearing would destroy the children before they were copied.
    if (this == &other)
        return *this;
    mElementVector.clear();
    mElementVector.reserve(other.mElementVector.size());
    for (const std::unique_ptr<DataElement>& child : other.mElementVector)
        mElementVector.push_back(child->Duplicate());
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const
{
    return std::make_unique<ListDataElement>(*this);
}

} // namespace Dudi
