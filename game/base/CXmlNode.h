// The game's own small element tree of a configuration file: element names and
// attributes in document order, no text. Readers load a file, query it by name and index
// and delete it. Names and values are the file's bytes (TinyXML's legacy encoding); no
// UTF-8 decoding takes place.
#pragma once

#include "game/base/CXmlAttribute.h"

#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(const std::string& name) : mName(name) {}
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    const std::string& GetName() const { return mName; }
    CXmlNode* GetParent() const { return mParent; }

    unsigned GetChildCount() const { return unsigned(mChildren.size()); }
    // Null when the index is negative or not below the child count.
    CXmlNode* GetChild(int index) const;
    // The first child of exactly that name (case-sensitive); null for a null name.
    CXmlNode* FindChild(const char* name) const;
    // The first attribute of exactly that name, null when none.
    CXmlAttribute* FindAttribute(const char* name) const;
    // In document order.
    const std::vector<std::unique_ptr<CXmlAttribute>>& GetAttributes() const { return mAttributes; }

    CXmlNode* AddChild(const std::string& name);
    CXmlAttribute* AddAttribute(const std::string& name, const std::string& value);

private:
    std::string mName;
    CXmlNode* mParent = nullptr;
    std::vector<std::unique_ptr<CXmlAttribute>> mAttributes;
    std::vector<std::unique_ptr<CXmlNode>> mChildren;
};

// Reads the file (plain file system, relative to the working folder) into a tree owned
// by the caller. Null when it cannot be opened, is empty, does not parse (TinyXML
// refuses a UTF-8 signature in this encoding, and an attribute given twice) or holds no
// element. Elements that follow the root element become children of the root; comments
// and other nodes that are not elements are skipped and never shift the indices of the
// elements after them.
std::unique_ptr<CXmlNode> LoadXmlFile(const std::string& path);

} // namespace Dudi
