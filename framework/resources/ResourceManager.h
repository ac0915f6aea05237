// The resource manager: reads resource manifests (XML files that declare, group by
// group, the images, sounds and fonts a program uses, each under an id) into records,
// and keeps the first error it meets as text with the line and file it came from.
#pragma once

#include "graphics/AnimInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class ImageHost;
class XMLParser;
struct XMLElement;

// Appends the comma-separated decimal integers of text to list (emptied first): "1,2,3"
// gives 1, 2, 3; an empty text gives one 0, and so does a trailing comma.
void ParseIntList(const std::wstring& text, std::vector<int32_t>& list);

class ResourceManager
{
public:
    enum ResType : int32_t
    {
        ResType_Image = 0,
        ResType_Sound = 1,
        ResType_Font = 2,
    };

    // One declared resource.
    class BaseRes
    {
    public:
        virtual ~BaseRes() = default;
        // Releases the loaded object and keeps the record.
        virtual void DeleteResource() {}

        ResType mType = ResType_Image;
        std::string mId;       // prefix included
        std::string mResGroup; // as the declaring section wrote it
        std::string mPath;     // default path included, or a "!" form
        std::map<std::wstring, std::wstring> mXMLAttributes;
        bool mFromProgram = false; // "!program": the program supplies it
    };

    class ImageRes : public BaseRes
    {
    public:
        ImageRes() { mType = ResType_Image; }

        std::string mAlphaImage;
        std::string mAlphaGridImage;
        std::string mVariant;
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false; // no bits: drop the memory pixels once loaded
        bool mMinimizeSubdivisions = false;
        int32_t mRows = 1;
        int32_t mCols = 1;
        uint32_t mAlphaColor = 0xFFFFFF;
        AnimInfo mAnimInfo;
    };

    class SoundRes : public BaseRes
    {
    public:
        SoundRes() { mType = ResType_Sound; }

        int32_t mSoundId = -1; // the sound manager's slot while loaded
        double mVolume = -1;   // below 0: none given
        int32_t mPanning = 0;
    };

    class FontRes : public BaseRes
    {
    public:
        FontRes() { mType = ResType_Font; }

        std::string mImagePath; // image of an image-and-widths font
        std::string mTags;      // as written
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int32_t mSize = 0;
    };

    // Records by full id, compared byte by byte.
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes*>;
    struct GroupNameLess
    {
        bool operator()(const std::string& first, const std::string& second) const;
    };
    // Each group's records in manifest order; names compared without regard to case.
    using ResGroupMap = std::map<std::string, ResList, GroupNameLess>;

    // The application, as the host of images, answers whether drawing is 3-D when a
    // manifest asks; null counts as 2-D.
    explicit ResourceManager(ImageHost* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Reads a whole manifest into records; true when no error was recorded. Records
    // registered before an error stay. Defaults set by "SetDefaults" carry over into
    // later manifests read by the same manager.
    bool ParseResourcesFile(const std::string& fileName);

    bool HadError() const { return mHasFailed; }

    // The sound manager's slot of the sound with the id; -1 when no sound has the id or
    // it is not loaded.
    int32_t GetSound(const std::string& id) const;
    std::string GetErrorText() const { return mError; }

protected:
    virtual bool ParseCommonResource(XMLElement& element, std::unique_ptr<BaseRes> res,
                                     ResMap& map);
    virtual bool ParseSoundResource(XMLElement& element);
    virtual bool ParseImageResource(XMLElement& element);
    virtual bool ParseFontResource(XMLElement& element);
    virtual bool ParseSetDefaults(XMLElement& element);
    // The children of one "Resources" section, up to its end tag.
    virtual bool ParseResources();
    bool ParseManifestSections();

    // Keeps the first error only; while a manifest is read, its line and file follow
    // the message. Always false.
    bool Fail(const std::string& error);

    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser; // only while a manifest is read
    std::string mError;
    bool mHasFailed = false;
    ImageHost* mApp = nullptr;
    std::string mCurResGroup;
    std::string mDefaultPath; // empty or ending in '/'
    std::string mDefaultIdPrefix;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList = nullptr;
};

} // namespace Dudi
