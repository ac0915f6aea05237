// Any bytes as one of the game's XML configuration files (level list, menu, win images,
// cell help, comic pages, puzzle configs), read into the game's element tree, which is
// then walked to its leaves by name and index as the readers query it.
#include "GameDataInput.h"

#include "game/base/CXmlNode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::GameDataInput input(".xml", data, size);
    const std::unique_ptr<Dudi::CXmlNode> root = Dudi::LoadXmlFile(input.Path());
    if (!root)
        return 0;
    size_t bytes = 0;
    std::vector<const Dudi::CXmlNode*> open{root.get()};
    while (!open.empty())
    {
        const Dudi::CXmlNode* node = open.back();
        open.pop_back();
        bytes += node->GetName().size();
        for (const auto& attribute : node->GetAttributes())
        {
            if (node->FindAttribute(attribute->mName.c_str()) == nullptr)
                std::abort(); // an attribute the tree holds is found by its name
            bytes += attribute->mValue.size();
        }
        for (unsigned i = 0; i < node->GetChildCount(); ++i)
        {
            const Dudi::CXmlNode* child = node->GetChild(int(i));
            if (child->GetParent() != node || node->FindChild(child->GetName().c_str()) == nullptr)
                std::abort();
            open.push_back(child);
        }
    }
    volatile size_t kept = bytes;
    (void)kept;
    return 0;
}
