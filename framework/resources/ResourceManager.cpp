// The resource manager's life cycle, its lookups and its error record.
#include "ResourceManager.h"

#include "XMLParser.h"
#include "core/StringHelpers.h"

namespace Dudi
{

bool ResourceManager::GroupNameLess::operator()(const std::string& first,
                                                const std::string& second) const
{
    return StringLess(first, second);
}

ResourceManager::ResourceManager(ImageHost* app) : mApp(app) {}

ResourceManager::~ResourceManager()
{
    // Loaded objects go before their records: images, then sounds, then fonts.
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
    {
        for (auto& entry : *map)
            entry.second->DeleteResource();
        map->clear();
    }
}

int32_t ResourceManager::GetSound(const std::string& id) const
{
    const auto found = mSoundMap.find(id);
    if (found == mSoundMap.end())
        return -1;
    return static_cast<const SoundRes&>(*found->second).mSoundId;
}

bool ResourceManager::Fail(const std::string& error)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = error;
    if (mXMLParser)
    {
        const int line = mXMLParser->GetCurrentLineNum();
        if (line > 0)
            mError += " on Line " + std::to_string(line);
        const std::string fileName = mXMLParser->GetFileName();
        if (!fileName.empty())
            mError += " in File '" + fileName + "'";
    }
    return false;
}

} // namespace Dudi
