// Font matching through fontconfig, with a configuration of our own that is loaded on
// first use and freed at exit. Fonts are created on the loading thread as well as on the
// primary thread, so matching takes one lock around it.
#include "resources/SystemFontMatch.h"

#include <fontconfig/fontconfig.h>
#include <mutex>

namespace Dudi
{

namespace
{

class Fontconfig
{
public:
    ~Fontconfig()
    {
        if (mConfig)
            FcConfigDestroy(mConfig);
    }
    // The configuration with the installed fonts; null when it cannot be loaded.
    FcConfig* Config()
    {
        if (!mLoaded)
        {
            mLoaded = true;
            mConfig = FcInitLoadConfigAndFonts();
        }
        return mConfig;
    }

    std::mutex mLock;

private:
    FcConfig* mConfig = nullptr;
    bool mLoaded = false;
};

Fontconfig& TheFontconfig()
{
    static Fontconfig fontconfig;
    return fontconfig;
}

} // namespace

bool FindSystemFont(const std::string& family, bool bold, bool italic, SystemFontMatch& match)
{
    Fontconfig& fontconfig = TheFontconfig();
    std::lock_guard<std::mutex> lock(fontconfig.mLock);
    FcConfig* config = fontconfig.Config();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Outline faces only: FreeType scales them to any size.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        return false;

    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
    {
        ok = true;
        match.mFile = reinterpret_cast<const char*>(file);
        int index = 0;
        match.mIndex = FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
        FcChar8* foundFamily = nullptr;
        match.mFamily = FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch
                            ? reinterpret_cast<const char*>(foundFamily)
                            : std::string();
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        match.mBold = weight >= FC_WEIGHT_DEMIBOLD;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        match.mItalic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
    return ok;
}

} // namespace Dudi
