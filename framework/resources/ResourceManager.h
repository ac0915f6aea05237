// The resource manager: reads resource manifests (XML files that declare, group by
// group, the images, sounds and fonts a program uses, each under an id) into records,
// loads a group one resource per call (so that a loading screen can count and redraw
// between resources), hands the loaded objects out by id and keeps the first error it
// meets as text. It owns everything it loaded and releases it with its group or itself.
#pragma once

#include "graphics/AnimInfo.h"
#include "graphics/SharedImage.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class Font;
class Image;
class MemoryImage;
class ResourceHost;
class SoundManager;
class XMLParser;
struct XMLElement;

// Thrown by the throwing getters with the manager's error text.
class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(const std::string& what) : mWhat(what) {}
    const char* what() const noexcept override { return mWhat.c_str(); }

    std::string mWhat;
};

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
        void DeleteResource() override;

        SharedImageRef mImage; // empty until loaded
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
        // Gives the slot back to the sound manager that holds it.
        void DeleteResource() override;

        int32_t mSoundId = -1;                 // the sound manager's slot while loaded
        SoundManager* mSoundManager = nullptr; // the manager of that slot
        double mVolume = -1;                   // below 0: none given
        int32_t mPanning = 0;
    };

    class FontRes : public BaseRes
    {
    public:
        FontRes() { mType = ResType_Font; }
        ~FontRes() override;
        // Deletes the font, then the image it draws from.
        void DeleteResource() override;

        Font* mFont = nullptr;       // owned; null until loaded
        Image* mFontImage = nullptr; // owned: the image of an image-and-widths font
        std::string mImagePath;      // image of an image-and-widths font
        std::string mTags;           // as written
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

    // The application supplies images, sounds and the 3-D state; without one nothing
    // loads and drawing counts as 2-D.
    explicit ResourceManager(ResourceHost* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Reads a whole manifest into records; true when no error was recorded. Records
    // registered before an error stay. Defaults set by "SetDefaults" carry over into
    // later manifests read by the same manager.
    bool ParseResourcesFile(const std::string& fileName);

    bool HadError() const { return mHasFailed; }
    std::string GetErrorText() const { return mError; }

    // Loading a group. StartLoadResources clears the error and starts at the group's
    // first record; each LoadNextResource loads the next record that is not loaded yet
    // and answers true, or false when none is left or loading failed (HadError tells
    // which). After an error nothing loads until the group is started again.
    virtual void StartLoadResources(const std::string& group);
    virtual bool LoadNextResource();
    // The whole group at once; true when it loaded without error.
    virtual bool LoadResources(const std::string& group);
    // Unloads the group's images, sounds and fonts and keeps their records, so that the
    // group can load again.
    virtual void DeleteResources(const std::string& group);

    // The loaded objects by id (letter case counts). The plain getters answer an empty
    // reference, -1 or null for an id that is not declared or not loaded; the throwing
    // ones record an error and throw ResourceManagerException instead.
    SharedImageRef GetImage(const std::string& id) const;
    int32_t GetSound(const std::string& id) const;
    // The manager keeps the font; every user shares it.
    Font* GetFont(const std::string& id) const;
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual int32_t GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    // Whether a manifest read by this manager declares an image or a font of the id,
    // loaded or not.
    bool DeclaresImage(const std::string& id) const { return mImageMap.count(id) != 0; }
    bool DeclaresFont(const std::string& id) const { return mFontMap.count(id) != 0; }
    // The image of the index-th image record of all groups in id order; empty past the end.
    SharedImageRef GetImageByIndex(int index) const;

    // The records of the group (all records for an empty name) that a load of it loads.
    int32_t GetNumImages(const std::string& group) const;
    int32_t GetNumSounds(const std::string& group) const;
    int32_t GetNumFonts(const std::string& group) const;
    int32_t GetNumResources(const std::string& group) const;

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

    // Unloads the map's records of the group, or all of them for an empty name.
    virtual void DeleteResourcesInMap(ResMap& map, const std::string& group);
    virtual bool DoLoadImage(ImageRes* res);
    virtual bool DoLoadFont(FontRes* res);
    virtual bool DoLoadSound(SoundRes* res);
    // Called after every successful load.
    virtual void ResourceLoadedHook(BaseRes* /*res*/) {}
    // Merge the blue channel of an alpha image, or of an alpha grid into every cel, into
    // the alpha of a freshly loaded image.
    bool LoadAlphaImage(MemoryImage* image, ImageRes* res);
    bool LoadAlphaGridImage(MemoryImage* image, ImageRes* res);
    static int32_t CountResourcesInMap(const ResMap& map, const std::string& group);

    // Keeps the first error only; while a manifest is read, its line and file follow
    // the message. Always false.
    bool Fail(const std::string& error);

    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser; // only while a manifest is read
    std::string mError;
    bool mHasFailed = false;
    ResourceHost* mApp = nullptr;
    std::string mCurResGroup;
    std::string mDefaultPath; // empty or ending in '/'
    std::string mDefaultIdPrefix;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    size_t mCurResGroupPos = 0; // the next record of the current list to look at
};

} // namespace Dudi
