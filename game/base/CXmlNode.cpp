#include "CXmlNode.h"

#include "platform/files/FileOpen.h"

#include <tinyxml.h>

namespace Dudi
{

CXmlNode* CXmlNode::GetChild(int index) const
{
    if (index < 0 || size_t(index) >= mChildren.size())
        return nullptr;
    return mChildren[size_t(index)].get();
}

CXmlNode* CXmlNode::FindChild(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& child : mChildren)
    {
        if (child->mName == name)
            return child.get();
    }
    return nullptr;
}

CXmlAttribute* CXmlNode::FindAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& attribute : mAttributes)
    {
        if (attribute->mName == name)
            return attribute.get();
    }
    return nullptr;
}

CXmlNode* CXmlNode::AddChild(const std::string& name)
{
    mChildren.push_back(std::make_unique<CXmlNode>(name));
    mChildren.back()->mParent = this;
    return mChildren.back().get();
}

CXmlAttribute* CXmlNode::AddAttribute(const std::string& name, const std::string& value)
{
    mAttributes.push_back(std::make_unique<CXmlAttribute>(CXmlAttribute{name, value}));
    return mAttributes.back().get();
}

namespace
{
// CR LF and a lone CR become LF, as TinyXML makes them when it reads a file itself.
std::string JoinLineEnds(const std::string& text)
{
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r')
            joined += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            joined += '\n';
    }
    return joined;
}

void AddAttributes(const TiXmlElement& element, CXmlNode& node)
{
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next())
        node.AddAttribute(attribute->NameTStr(), attribute->ValueStr());
}

// The elements among first and its following siblings, in order, with everything below
// them, become children of parent. Text, comments and the rest are left out.
void ConvertXmlElements(const TiXmlNode* first, CXmlNode& parent)
{
    for (const TiXmlNode* node = first; node; node = node->NextSibling())
    {
        const TiXmlElement* element = node->ToElement();
        if (!element)
            continue;
        CXmlNode* child = parent.AddChild(element->ValueStr());
        AddAttributes(*element, *child);
        ConvertXmlElements(element->FirstChild(), *child);
    }
}
} // namespace

// The file is read here rather than by TinyXML, which believes the size that a folder
// reports and tries to allocate that much.
std::unique_ptr<CXmlNode> LoadXmlFile(const std::string& path)
{
    std::string text;
    if (!platform::ReadWholeFile(path, text))
        return nullptr;
    TiXmlDocument document;
    document.Parse(JoinLineEnds(text).c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* rootElement = document.Error() ? nullptr : document.FirstChildElement();
    if (!rootElement)
        return nullptr;
    auto root = std::make_unique<CXmlNode>(rootElement->ValueStr());
    AddAttributes(*rootElement, *root);
    ConvertXmlElements(rootElement->FirstChild(), *root);
    // Elements after the root element join it as further children.
    ConvertXmlElements(rootElement->NextSibling(), *root);
    return root;
}

} // namespace Dudi
