// The resource manager's life cycle, its records' release, its lookups and counts, and
// its error record.
#include "ResourceManager.h"

#include "XMLParser.h"
#include "core/StringHelpers.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "sound/SoundManager.h"

namespace Dudi
{

namespace
{
// Group names compare as the group map compares them, so that the count of a group is
// the number of records a load of it loads, and unloading it reaches the same records.
bool SameGroup(const std::string& first, const std::string& second)
{
    // Returns true when neither name sorts before the other, which is equality under the same
    // ordering GroupNameLess gives the group map.
    return !StringLess(first, second) && !StringLess(second, first);
}
} // namespace

// This is the group map's ordering. SameGroup derives its equality from it, so counting, unloading
// and the map's lookups all agree on which names are one group.
bool ResourceManager::GroupNameLess::operator()(const std::string& first,
                                                const std::string& second) const
{
    return StringLess(first, second);
}

// Emptying the reference is what LoadNextResource checks to decide that the record is not loaded.
// A later load of the group therefore acquires the image again.
void ResourceManager::ImageRes::DeleteResource()
{
    mImage.Release();
}

// Setting the slot back to -1 is what LoadNextResource tests, so the sound loads again with its
// group. The manager pointer is dropped too, because the next load records whichever manager the
// host answers then.
void ResourceManager::SoundRes::DeleteResource()
{
    if (mSoundId >= 0 && mSoundManager)
        mSoundManager->ReleaseSound(mSoundId);
    mSoundId = -1;
    mSoundManager = nullptr;
}

// DeleteResource nulls both pointers, so running it here after an earlier unload deletes nothing a
// second time.
ResourceManager::FontRes::~FontRes()
{
    DeleteResource();
}

void ResourceManager::FontRes::DeleteResource()
{
    // An image-and-widths font draws from the image: the font goes first.
    delete mFont;
    mFont = nullptr;
    delete mFontImage;
    mFontImage = nullptr;
}

ResourceManager::ResourceManager(ResourceHost* app) : mApp(app) {}

ResourceManager::~ResourceManager()
{
    // Loaded objects go before their records: images, then sounds, then fonts.
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
    {
        for (auto& entry : *map)
            entry.second->DeleteResource();
        // Clearing destroys the records themselves through their unique_ptrs. Each loaded object
        // was already released by the loop above.
        map->clear();
    }
}

SharedImageRef ResourceManager::GetImage(const std::string& id) const
{
    const auto found = mImageMap.find(id);
    if (found == mImageMap.end())
        return SharedImageRef();
    return static_cast<const ImageRes&>(*found->second).mImage;
}

int32_t ResourceManager::GetSound(const std::string& id) const
{
    const auto found = mSoundMap.find(id);
    if (found == mSoundMap.end())
        return -1;
    return static_cast<const SoundRes&>(*found->second).mSoundId;
}

Font* ResourceManager::GetFont(const std::string& id) const
{
    const auto found = mFontMap.find(id);
    if (found == mFontMap.end())
        return nullptr;
    return static_cast<const FontRes&>(*found->second).mFont;
}

// Fail keeps only the first error. When one was already recorded, the exception carries that
// earlier text rather than this missing id. Outside manifest reading, no line or file is appended.
SharedImageRef ResourceManager::GetImageThrow(const std::string& id)
{
    SharedImageRef image = GetImage(id);
    if (image.GetImage())
        return image;
    Fail("Image resource not found: " + id);
    throw ResourceManagerException(mError);
}

int32_t ResourceManager::GetSoundThrow(const std::string& id)
{
    const int32_t sound = GetSound(id);
    if (sound != -1)
        return sound;
    Fail("Sound resource not found: " + id);
    throw ResourceManagerException(mError);
}

Font* ResourceManager::GetFontThrow(const std::string& id)
{
    if (Font* font = GetFont(id))
        return font;
    Fail("Font resource not found: " + id);
    throw ResourceManagerException(mError);
}

SharedImageRef ResourceManager::GetImageByIndex(int index) const
{
    // std::advance walks the map one node at a time, so each call costs time in proportion to the
    // index. Index 0 is the record whose id sorts first byte by byte.
    if (index < 0 || size_t(index) >= mImageMap.size())
        return SharedImageRef();
    auto entry = mImageMap.begin();
    std::advance(entry, index);
    return static_cast<const ImageRes&>(*entry->second).mImage;
}

int32_t ResourceManager::CountResourcesInMap(const ResMap& map, const std::string& group)
{
    // For an empty name every record counts, "!program" ones included. For a named group only
    // records that a load would try are counted, so a group holding only "!program" entries counts
    // 0.
    if (group.empty())
        return int32_t(map.size());
    int32_t count = 0;
    for (const auto& entry : map)
        if (!entry.second->mFromProgram && SameGroup(entry.second->mResGroup, group))
            ++count;
    return count;
}

int32_t ResourceManager::GetNumImages(const std::string& group) const
{
    return CountResourcesInMap(mImageMap, group);
}

int32_t ResourceManager::GetNumSounds(const std::string& group) const
{
    return CountResourcesInMap(mSoundMap, group);
}

int32_t ResourceManager::GetNumFonts(const std::string& group) const
{
    return CountResourcesInMap(mFontMap, group);
}

int32_t ResourceManager::GetNumResources(const std::string& group) const
{
    return GetNumImages(group) + GetNumSounds(group) + GetNumFonts(group);
}

void ResourceManager::DeleteResources(const std::string& group)
{
    DeleteResourcesInMap(mImageMap, group);
    DeleteResourcesInMap(mSoundMap, group);
    DeleteResourcesInMap(mFontMap, group);
}

// Records stay in the map and in their group lists, and only the loaded objects are released.
// LoadNextResource then finds them unloaded, so the group can load again.
void ResourceManager::DeleteResourcesInMap(ResMap& map, const std::string& group)
{
    for (auto& entry : map)
        if (group.empty() || SameGroup(entry.second->mResGroup, group))
            entry.second->DeleteResource();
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
