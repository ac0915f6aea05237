#include "CXmlNode.h"

#include "game/base/XmlNesting.h"
#include "platform/files/FileOpen.h"
#include "platform/system/DebugOutput.h"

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

namespace
{
// The game's files are a few kilobytes and a few elements deep; TinyXML spends a stack
// frame per level, so a hostile file must be refused before it parses.
constexpr size_t kMostXmlBytes = 4 << 20;
constexpr size_t kMostXmlNesting = 200;

// The file is read here rather than by TinyXML, which believes the size that a folder
// reports and tries to allocate that much. Empty with the reason when it cannot be used.
std::string ReadXmlText(const std::string& path, std::string& text)
{
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return "cannot be opened";
    char buffer[16384];
    size_t got = 0;
    while (text.size() <= kMostXmlBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return "cannot be read";
    if (text.size() > kMostXmlBytes)
        return "is larger than " + std::to_string(kMostXmlBytes) + " bytes";
    if (DeepestElementNesting(text, kMostXmlNesting) > kMostXmlNesting)
        return "nests elements more than " + std::to_string(kMostXmlNesting) + " deep";
    return {};
}
} // namespace

std::unique_ptr<CXmlNode> LoadXmlFile(const std::string& path)
{
    std::string text;
    std::string fault = ReadXmlText(path, text);
    TiXmlDocument document;
    const TiXmlElement* rootElement = nullptr;
    if (fault.empty())
    {
        document.Parse(JoinLineEnds(text).c_str(), nullptr, TIXML_ENCODING_LEGACY);
        rootElement = document.Error() ? nullptr : document.FirstChildElement();
        if (document.Error())
            fault = "is not well-formed XML (" + std::string(document.ErrorDesc()) +
                    (document.ErrorRow() > 0 ? " on line " + std::to_string(document.ErrorRow())
                                             : std::string()) +
                    ")";
        else if (!rootElement)
            fault = "holds no element";
    }
    if (!fault.empty())
    {
        platform::DebugOutput("XML file " + path + " " + fault + "\n");
        return nullptr;
    }
    auto root = std::make_unique<CXmlNode>(rootElement->ValueStr());
    AddAttributes(*rootElement, *root);
    ConvertXmlElements(rootElement->FirstChild(), *root);
    // Elements after the root element join it as further children.
    ConvertXmlElements(rootElement->NextSibling(), *root);
    return root;
}

} // namespace Dudi
