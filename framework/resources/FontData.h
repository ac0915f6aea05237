// The shared description of an image font: its layers in drawing order, a character
// map and a default point size, read once from a font descriptor file (or, for legacy
// fonts, from one image and a widths text file) and shared by every image font made
// from it through a reference count.
#pragma once

#include "resources/DescParserW.h"
#include "resources/FontLayer.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Dudi
{

class FontHost;
class Image;

class FontData : public DescParserW
{
public:
    FontData();
    ~FontData() override;

    void Ref() { ++mRefCount; }
    // Deletes the object with its last reference.
    void DeRef();

    // Reads the descriptor once; false only when the data had loaded before. Whether
    // the descriptor loaded shows in mInitialized.
    bool Load(FontHost* app, const std::string& path);
    // One layer from the image (which stays the caller's) and a widths file: the
    // space's width, the ascent, then pairs of a character and its width, the glyphs
    // side by side from the image's left edge. False when the data had loaded before
    // or the file cannot be read.
    bool LoadLegacyFont(Image* image, const std::string& widthsPath);

    bool HandleCommand(const ListDataElement& params) override;
    // Shows the message, with the file and the failing command, in the application's
    // fatal-error box; always false.
    bool Error(const std::wstring& message) override;
    // The layer the value names (compared upper-cased); a list gives false without a
    // report, an unknown name reports "Undefined Layer".
    bool GetLayerFromData(const DataElement& source, FontLayer*& layer);

    bool mInitialized = false;
    int32_t mRefCount = 0;
    FontHost* mApp = nullptr;
    int32_t mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap;
    std::map<std::string, std::unique_ptr<Image>> mImageMap; // by resolved path
    std::list<FontLayer> mFontLayerList;
    std::map<std::wstring, FontLayer*> mFontLayerMap; // by upper-cased name
    std::string mSourceFile;
    std::string mFontErrorHeader;

private:
    // The parameters behind the command word.
    using Params = std::vector<const DataElement*>;
    struct Command
    {
        const wchar_t* mName;
        size_t mParamCount;
        bool (FontData::*mRun)(const Params& params);
    };
    static const Command kCommands[];

    bool InvalidType();
    // Each parameter reader reports "Invalid Paramater Type" when the value does not fit.
    bool ReadLayer(const DataElement& source, FontLayer*& layer);
    bool ReadInt(const DataElement& source, int32_t& value);
    bool ReadName(const DataElement& source, std::wstring& name);
    bool ReadStrings(const DataElement& source, std::vector<std::wstring>& out);
    bool ReadInts(const DataElement& source, std::vector<int32_t>& out, size_t exactCount = 0);
    bool ReadColor(const DataElement& source, Color& color);
    // The layer and the list of characters that the first two parameters name.
    bool ReadLayerAndChars(const Params& params, FontLayer*& layer,
                           std::vector<std::wstring>& chars);
    // Reports "List Size Mismatch" when the lengths differ.
    bool SameLength(size_t first, size_t second);
    // Applies store to the record of each one-character entry; an entry that is not one
    // character, or that store refuses, is skipped and the command then fails.
    template <typename Store>
    bool ForEachChar(FontLayer& layer, const std::vector<std::wstring>& chars, Store store);
    // Appends the layer and names it; a name in use is reported and the load goes on.
    bool AddLayer(const std::wstring& name, FontLayer layer);
    // Appends the tags of the second parameter, upper-cased, to the layer's list.
    bool AddTags(const Params& params, std::vector<std::wstring> FontLayer::*tags);

    bool CmdDefine(const Params& params);
    bool CmdCreateHorzSpanRectList(const Params& params);
    bool CmdSetDefaultPointSize(const Params& params);
    bool CmdSetCharMap(const Params& params);
    bool CmdCreateLayer(const Params& params);
    bool CmdCreateLayerFrom(const Params& params);
    bool CmdLayerRequireTags(const Params& params);
    bool CmdLayerExcludeTags(const Params& params);
    bool CmdLayerPointRange(const Params& params);
    bool CmdLayerSetPointSize(const Params& params);
    bool CmdLayerSetImage(const Params& params);
    bool CmdLayerSetDrawMode(const Params& params);
    bool CmdLayerSetColorMult(const Params& params);
    bool CmdLayerSetColorAdd(const Params& params);
    bool CmdLayerSetAscent(const Params& params);
    bool CmdLayerSetAscentPadding(const Params& params);
    bool CmdLayerSetLineSpacingOffset(const Params& params);
    bool CmdLayerSetOffset(const Params& params);
    bool CmdLayerSetCharWidths(const Params& params);
    bool CmdLayerSetSpacing(const Params& params);
    bool CmdLayerSetImageMap(const Params& params);
    bool CmdLayerSetCharOffsets(const Params& params);
    bool CmdLayerSetKerningPairs(const Params& params);
    bool CmdLayerSetBaseOrder(const Params& params);
    bool CmdLayerSetCharOrders(const Params& params);
    // The commands that set one integer of a layer.
    bool SetLayerInt(const Params& params, int32_t FontLayer::*field);
};

} // namespace Dudi
