// Reading resource manifests into the resource manager's records and groups.
#include "ResourceManager.h"

#include "ResourceHost.h"
#include "XMLParser.h"
#include "core/PathHelpers.h"
#include "core/StringHelpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

namespace Dudi
{

namespace
{
// Animations are held to sizes whose total time, a sum of frame delays, fits the
// animation record's 32-bit total: a ping-pong run of the most cels has twice as many
// frames, each at most the longest delay.
constexpr int32_t kMaxAnimCels = 4096;
// The value is 2147483647 / 8192 = 262143. 8192 frames at that delay total 2147475456, which stays
// within INT32_MAX.
constexpr int32_t kMaxFrameDelay = INT32_MAX / (2 * kMaxAnimCels);
// The reader's own words for a file that ends inside an element.
const char kCutOff[] = "Unexpected End of File";

bool IsScanSpace(wchar_t c)
{
    // This accepts tab, line feed, vertical tab, form feed, carriage return and space.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// Reads a number as a formatted scan does: leading whitespace, an optional sign, then
// digits of the base (after "0x" in base 16), anything after them ignored. False, with
// 0, when no digit follows. Values beyond 32 bits saturate.
bool ScanInteger(const std::wstring& text, int base, int64_t& value)
{
    value = 0;
    size_t i = 0;
    while (i < text.size() && IsScanSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    if (base == 16 && i + 1 < text.size() && text[i] == L'0' &&
        (text[i + 1] == L'x' || text[i + 1] == L'X'))
        i += 2;
    bool any = false;
    for (; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        if (digit < 0)
            break;
        any = true;
        // Capping every step at UINT32_MAX keeps value*16+15 well inside int64, so a long run of
        // digits never overflows. "99999999999" reads as 4294967295.
        value = std::min<int64_t>(value * base + digit, int64_t(UINT32_MAX));
    }
    if (negative)
        value = -value;
    return any;
}

// A decimal integer as a string-to-integer conversion reads it; 0 when there is none.
int32_t DecimalOf(const std::wstring& text)
{
    int64_t value = 0;
    ScanInteger(text, 10, value);
    // Examples: "3000000000" gives INT32_MAX, "-12abc" gives -12, and "abc" gives 0.
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

const std::wstring* Attribute(const XMLElement& element, const wchar_t* name)
{
    const auto found = element.mAttributes.find(name);
    // A missing attribute gives null, which callers keep distinct from an attribute that is
    // present but empty.
    return found == element.mAttributes.end() ? nullptr : &found->second;
}

bool HasAttribute(const XMLElement& element, const wchar_t* name)
{
    return Attribute(element, name) != nullptr;
}

std::string NarrowAttribute(const XMLElement& element, const wchar_t* name)
{
    const std::wstring* value = Attribute(element, name);
    return value ? WStringToString(*value) : std::string();
}

bool SameNoCase(const std::wstring& text, const std::wstring& name)
{
    // Both sides are upper-cased, so "PingPong" matches "pingpong".
    return WStringToUpper(text) == WStringToUpper(name);
}
} // namespace

void ParseIntList(const std::wstring& text, std::vector<int32_t>& list)
{
    list.clear();
    size_t position = 0;
    for (;;)
    {
        // Each item is read from its own position to the end of the text, and DecimalOf stops at
        // the next comma. For example, " 7,x" gives 7, then 0.
        list.push_back(DecimalOf(text.substr(position)));
        const size_t comma = text.find(L',', position);
        if (comma == std::wstring::npos)
            return;
        position = comma + 1;
    }
}

bool ResourceManager::ParseResourcesFile(const std::string& fileName)
{
    // A fresh parser is made for each manifest. It is reset at the end, so Fail calls made outside
    // reading append no line or file.
    mXMLParser = std::make_unique<XMLParser>();
    if (!mXMLParser->OpenFile(fileName))
        Fail("Resource file not found: " + fileName);

    XMLElement element;
    bool started = false;
    // Elements before the first start tag are passed over. The loop does not run at all when
    // opening the file already recorded an error.
    while (!mHasFailed)
    {
        if (!mXMLParser->NextElement(&element))
        {
            // A file that ends cleanly before any tag is told below as a missing tag.
            if (mXMLParser->HasFailed())
                Fail(WStringToString(mXMLParser->GetErrorText()));
            break;
        }
        if (element.mType == XML_START)
        {
            started = true;
            break;
        }
    }
    // Fail keeps the first error, so a file that was not found reports that rather than the
    // missing tag.
    if (!started || element.mValue != L"ResourceManifest")
        Fail("Expecting ResourceManifest tag");
    ParseManifestSections();

    // A reading error that no earlier Fail recorded is taken from the parser's own text here.
    if (mXMLParser->HasFailed())
        Fail(WStringToString(mXMLParser->GetErrorText()));
    mXMLParser.reset();
    return !mHasFailed;
}

bool ResourceManager::ParseManifestSections()
{
    if (mXMLParser->HasFailed())
        return false;
    XMLElement element;
    bool rootClosed = false;
    // Several sections may share a group name under GroupNameLess, and their records append to the
    // same list.
    while (mXMLParser->NextElement(&element))
    {
        // Closing the root only marks it as closed, and reading goes on to the end of the file.
        if (element.mType == XML_END && element.mSection == L"ResourceManifest")
            rootClosed = true;
        else if (element.mType == XML_START)
        {
            if (element.mValue != L"Resources")
                return Fail("Invalid Section '" + WStringToString(element.mValue) + "'");
            // The name is kept as the section wrote it, and each record copies it into mResGroup.
            mCurResGroup = NarrowAttribute(element, L"id");
            mCurResGroupList = &mResGroupMap[mCurResGroup];
            if (mCurResGroup.empty())
                return Fail("No id specified.");
            if (!ParseResources())
                return false;
        }
        else if (element.mType == XML_TEXT)
            return Fail("Element Not Expected '" + WStringToString(element.mValue) + "'");
    }
    // A manifest cut off after a whole element would load part of its groups unnoticed.
    if (!mXMLParser->HasFailed() && !rootClosed)
        return Fail(kCutOff);
    return true;
}

bool ResourceManager::ParseResources()
{
    XMLElement element;
    for (;;)
    {
        if (!mXMLParser->NextElement(&element))
            return mXMLParser->HasFailed() ? false : Fail(kCutOff);
        // The first end tag reached here closes the section, because each resource's own end tag
        // is consumed further down.
        if (element.mType == XML_END)
            return true;
        if (element.mType == XML_TEXT)
            return Fail("Element Not Expected '" + WStringToString(element.mValue) + "'");
        // Element types other than start, end and text are skipped.
        if (element.mType != XML_START)
            continue;

        bool parsed = false;
        if (element.mValue == L"Image")
            parsed = ParseImageResource(element);
        else if (element.mValue == L"Sound")
            parsed = ParseSoundResource(element);
        else if (element.mValue == L"Font")
            parsed = ParseFontResource(element);
        else if (element.mValue == L"SetDefaults")
            parsed = ParseSetDefaults(element);
        else
            return Fail("Invalid Section '" + WStringToString(element.mValue) + "'");
        if (!parsed)
            return false;

        // A resource element holds nothing: its own end tag comes next. A reading error
        // there is the parser's to report.
        if (!mXMLParser->NextElement(&element))
            return mXMLParser->HasFailed() ? false : Fail("Unexpected element found.");
        if (element.mType != XML_END)
            return Fail("Unexpected element found.");
    }
}

bool ResourceManager::ParseCommonResource(XMLElement& element, std::unique_ptr<BaseRes> res,
                                          ResMap& map)
{
    const std::string path = NarrowAttribute(element, L"path");
    // A missing path and an empty one both fail.
    if (path.empty())
        return Fail("No path specified.");

    res->mXMLAttributes = element.mAttributes;
    res->mFromProgram = false;
    // Paths beginning with "!" keep their exact form and get no default path. Only "!program"
    // marks a record for the program to supply.
    if (path[0] == '!')
    {
        res->mPath = path;
        res->mFromProgram = path == "!program";
    }
    else
        res->mPath = mDefaultPath + path;

    if (HasAttribute(element, L"id"))
        res->mId = mDefaultIdPrefix + NarrowAttribute(element, L"id");
    else
        res->mId = mDefaultIdPrefix + GetFileName(res->mPath);
    res->mResGroup = mCurResGroup;

    BaseRes* record = res.get();
    // The record joins its group's list only once its id has proved new in its kind's map. Images,
    // sounds and fonts use separate maps, so one id may serve each kind once.
    if (!map.emplace(record->mId, std::move(res)).second)
        return Fail("Resource already defined.");
    mCurResGroupList->push_back(record);
    return true;
}

bool ResourceManager::ParseImageResource(XMLElement& element)
{
    auto owned = std::make_unique<ImageRes>();
    // res stays valid after the move, because the map now owns the record.
    ImageRes* res = owned.get();
    if (!ParseCommonResource(element, std::move(owned), mImageMap))
        return false;

    // The 3-D state is read at the time the manifest is read, so "nobits3d" and "nobits2d" follow
    // the drawing mode of that moment.
    const bool is3D = mApp && mApp->IsHardware3D();
    res->mPalletize = !HasAttribute(element, L"nopal");
    res->mA4R4G4B4 = HasAttribute(element, L"a4r4g4b4");
    res->mA8R8G8B8 = HasAttribute(element, L"a8r8g8b8");
    res->mMinimizeSubdivisions = HasAttribute(element, L"minsubdivide");
    res->mDDSurface = HasAttribute(element, L"ddsurface");
    res->mPurgeBits = HasAttribute(element, L"nobits") ||
                      (is3D && HasAttribute(element, L"nobits3d")) ||
                      (!is3D && HasAttribute(element, L"nobits2d"));
    if (HasAttribute(element, L"alphaimage"))
        res->mAlphaImage = mDefaultPath + NarrowAttribute(element, L"alphaimage");
    if (HasAttribute(element, L"alphagrid"))
        res->mAlphaGridImage = mDefaultPath + NarrowAttribute(element, L"alphagrid");
    res->mVariant = NarrowAttribute(element, L"variant");

    int64_t number = 0;
    // The value is read as hex, with or without "0x": "0xFF00FF" and "FF00FF" both give 0xFF00FF.
    // Text with no hex digit leaves the default.
    if (const std::wstring* color = Attribute(element, L"alphacolor"))
        if (ScanInteger(*color, 16, number))
            res->mAlphaColor = uint32_t(number);
    // Rows and columns may be zero or negative here. Loading treats anything below one as one.
    if (const std::wstring* rows = Attribute(element, L"rows"))
        res->mRows = DecimalOf(*rows);
    if (const std::wstring* cols = Attribute(element, L"cols"))
        res->mCols = DecimalOf(*cols);

    AnimInfo& anim = res->mAnimInfo;
    anim.mAnimType = ANIM_NONE;
    if (const std::wstring* type = Attribute(element, L"anim"))
    {
        if (SameNoCase(*type, L"once"))
            anim.mAnimType = ANIM_ONCE;
        else if (SameNoCase(*type, L"loop"))
            anim.mAnimType = ANIM_LOOP;
        else if (SameNoCase(*type, L"pingpong"))
            anim.mAnimType = ANIM_PINGPONG;
        else if (!SameNoCase(*type, L"none"))
            return Fail("Invalid animation type.");
    }
    if (anim.mAnimType == ANIM_NONE)
        return true;

    auto delayOf = [](const std::wstring& text)
    { return std::min(DecimalOf(text), kMaxFrameDelay); };
    // The longer side gives the cel count, held to the cap. For example, rows 1 and cols 10000
    // give 4096.
    const int32_t cels = std::min(std::max(res->mRows, res->mCols), kMaxAnimCels);
    if (const std::wstring* delay = Attribute(element, L"framedelay"))
        anim.mFrameDelay = delayOf(*delay);
    const std::wstring* begin = Attribute(element, L"begindelay");
    const std::wstring* end = Attribute(element, L"enddelay");
    if (const std::wstring* delays = Attribute(element, L"perframedelay"))
    {
        ParseIntList(*delays, anim.mPerFrameDelay);
        // Each per-frame delay is held to the same cap as the single delays.
        for (int32_t& delay : anim.mPerFrameDelay)
            delay = std::min(delay, kMaxFrameDelay);
    }
    if (const std::wstring* map = Attribute(element, L"framemap"))
    {
        ParseIntList(*map, anim.mFrameMap);
        // The frame map is cut to the cel cap, so its length stays within the bound that the total
        // time assumes.
        if (anim.mFrameMap.size() > size_t(kMaxAnimCels))
            anim.mFrameMap.resize(kMaxAnimCels);
    }
    // A begin or end delay that is not given counts as 0.
    anim.Compute(cels, begin ? delayOf(*begin) : 0, end ? delayOf(*end) : 0);
    return true;
}

bool ResourceManager::ParseSoundResource(XMLElement& element)
{
    auto owned = std::make_unique<SoundRes>();
    SoundRes* res = owned.get();
    if (!ParseCommonResource(element, std::move(owned), mSoundMap))
        return false;

    if (const std::wstring* volume = Attribute(element, L"volume"))
    {
        wchar_t* end = nullptr;
        const double value = std::wcstod(volume->c_str(), &end);
        // A volume counts only when wcstod read at least one character, so "abc" leaves the volume
        // unset.
        if (end != volume->c_str())
            res->mVolume = value;
    }
    int64_t pan = 0;
    if (const std::wstring* panText = Attribute(element, L"pan"))
        if (ScanInteger(*panText, 10, pan))
            res->mPanning = int32_t(std::clamp<int64_t>(pan, INT32_MIN, INT32_MAX));
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement& element)
{
    auto owned = std::make_unique<FontRes>();
    FontRes* res = owned.get();
    if (!ParseCommonResource(element, std::move(owned), mFontMap))
        return false;

    // Every font reads image and tags, but only "!sys:" fonts go on to read a size and styles.
    res->mImagePath = NarrowAttribute(element, L"image");
    res->mTags = NarrowAttribute(element, L"tags");
    res->mSysFont = res->mPath.compare(0, 5, "!sys:") == 0;
    if (!res->mSysFont)
        return true;

    // DoLoadFont relies on this stripping: afterwards mPath holds only the face name.
    res->mPath.erase(0, 5);
    const std::wstring* size = Attribute(element, L"size");
    if (size)
        res->mSize = DecimalOf(*size);
    // A missing size fails, and so does a size that reads as 0 or less. "12pt" reads as 12 and
    // passes, while "pt" fails.
    if (!size || res->mSize < 1)
        return Fail("SysFont needs point size");
    res->mBold = HasAttribute(element, L"bold");
    res->mItalic = HasAttribute(element, L"italic");
    res->mShadow = HasAttribute(element, L"shadow");
    res->mUnderline = HasAttribute(element, L"underline");
    return true;
}

bool ResourceManager::ParseSetDefaults(XMLElement& element)
{
    // Only the attributes present change the defaults. The defaults last for all later sections
    // and for later manifests read by this manager.
    if (HasAttribute(element, L"path"))
        mDefaultPath = RemoveTrailingSlash(NarrowAttribute(element, L"path")) + "/";
    if (HasAttribute(element, L"idprefix"))
        mDefaultIdPrefix = RemoveTrailingSlash(NarrowAttribute(element, L"idprefix"));
    return true;
}

} // namespace Dudi
