// The font descriptor commands: defines, the character map, layers and what each layer
// holds for its characters.
#include "core/FixedMath.h"
#include "core/PathHelpers.h"
#include "core/StringHelpers.h"
#include "graphics/MemoryImage.h"
#include "resources/FontData.h"
#include "resources/FontHost.h"

#include <algorithm>

namespace Dudi
{

namespace
{

const std::wstring& TextOf(const DataElement* element)
{
    // The caller must have checked mIsList; the cast assumes a single value.
    return static_cast<const SingleDataElementW*>(element)->mString;
}

bool IsOneChar(const std::wstring& text)
{
    // Exactly one UTF-16 unit, no higher than kMaxFontChar; empty text or two characters fail.
    return text.size() == 1 && uint32_t(text[0]) <= kMaxFontChar;
}

} // namespace

bool FontData::AddLayer(const std::wstring& name, FontLayer layer)
{
    // std::list keeps each element at one address, so the pointers in mFontLayerMap stay valid as
    // more layers are appended.
    mFontLayerList.push_back(std::move(layer));
    // A name already taken keeps pointing at the earlier layer.
    if (mFontLayerMap.count(name) > 0)
    {
        // The layer stays, without a name, and the load goes on.
        Error(L"Layer Already Exists");
        return true;
    }
    // Names arrive upper-cased from ReadName, which is how GetLayerFromData looks them up.
    mFontLayerMap[name] = &mFontLayerList.back();
    return true;
}

template <typename Store>
bool FontData::ForEachChar(FontLayer& layer, const std::vector<std::wstring>& chars, Store store)
{
    // Bad entries do not stop the loop, so every good entry is still stored before the single
    // Invalid Paramater Type report.
    bool skipped = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        // store gets the character's record and the entry's index, and the index picks the
        // matching value from the caller's parallel list; chars (a, b) with widths (5, 6) gives b
        // the width 6.
        if (!IsOneChar(chars[i]) || !store(*layer.GetCharDataForWrite(chars[i][0]), i))
            skipped = true;
    }
    return !skipped || InvalidType();
}

bool FontData::ReadLayerAndChars(const Params& params, FontLayer*& layer,
                                 std::vector<std::wstring>& chars)
{
    // && stops at the first failure, so a bad layer leaves the characters unread and only one
    // report is made.
    return ReadLayer(*params[0], layer) && ReadStrings(*params[1], chars);
}

bool FontData::SameLength(size_t first, size_t second)
{
    // e.g. three characters with two widths is reported, and the command fails.
    return first == second || Error(L"List Size Mismatch");
}

bool FontData::SetLayerInt(const Params& params, int32_t FontLayer::*field)
{
    FontLayer* layer;
    int32_t value;
    // The field is written only when both parameters have been read.
    if (!ReadLayer(*params[0], layer) || !ReadInt(*params[1], value))
        return false;
    // field picks which integer is set, so one body serves PointSize, Ascent, AscentPadding,
    // LineSpacingOffset, Spacing and BaseOrder.
    layer->*field = value;
    return true;
}

bool FontData::CmdDefine(const Params& params)
{
    // The name must be a word; a number, quoted text or list cannot be defined.
    if (params[0]->mIsList || IsImmediate(TextOf(params[0])))
        return InvalidType();
    const std::wstring name = WStringToUpper(TextOf(params[0]));
    // Erased before the value is read, so a value that names this same define no longer finds the
    // old one.
    mDefineMap.erase(name);
    std::unique_ptr<DataElement> value;
    if (params[1]->mIsList)
    {
        auto list = std::make_unique<ListDataElement>();
        // A list is resolved now, so the stored value holds no quotes and no define names.
        if (!ResolveList(static_cast<const ListDataElement&>(*params[1]), *list))
            return false;
        value = std::move(list);
    }
    else
    {
        // A single value that names a define takes that define's value; anything else is kept as
        // written, quotes included, for DataToString to remove later.
        const DataElement* defined = DefineOf(*params[1]);
        value = defined ? defined->Duplicate() : params[1]->Duplicate();
    }
    mDefineMap[name] = std::move(value);
    return true;
}

bool FontData::CmdCreateHorzSpanRectList(const Params& params)
{
    std::wstring name;
    std::vector<int32_t> rect;
    std::vector<int32_t> widths;
    if (!ReadName(*params[0], name) || !ReadInts(*params[1], rect, 4) ||
        !ReadInts(*params[2], widths))
        return false;
    auto rects = std::make_unique<ListDataElement>();
    // rect gives the start x, the top and the height, and its third number is not used. Each span
    // is as wide as its entry and starts where the one before ended: rect (10, 5, 0, 20) with
    // widths (3, 4) defines ((10, 5, 3, 20), (13, 5, 4, 20)).
    int32_t x = rect[0];
    for (int32_t width : widths)
    {
        auto span = std::make_unique<ListDataElement>();
        for (int32_t number : {x, rect[1], width, rect[3]})
            span->mElementVector.push_back(
                std::make_unique<SingleDataElementW>(std::to_wstring(number)));
        rects->mElementVector.push_back(std::move(span));
        x = Fixed::WrapAdd(x, width);
    }
    // ReadName has upper-cased the name, matching how defines are looked up; any earlier define
    // under it is replaced.
    mDefineMap[name] = std::move(rects);
    return true;
}

bool FontData::CmdSetDefaultPointSize(const Params& params)
{
    return ReadInt(*params[0], mDefaultPointSize);
}

bool FontData::CmdSetCharMap(const Params& params)
{
    std::vector<std::wstring> from;
    std::vector<std::wstring> to;
    if (!ReadStrings(*params[0], from) || !ReadStrings(*params[1], to) ||
        !SameLength(from.size(), to.size()))
        return false;
    bool skipped = false;
    for (size_t i = 0; i < from.size(); ++i)
    {
        // Both sides must be single characters; a bad pair is skipped, the rest are still applied,
        // and the command then fails.
        if (!IsOneChar(from[i]) || !IsOneChar(to[i]))
        {
            skipped = true;
            continue;
        }
        // Only the low byte of each character is used, which keeps the index within the 256
        // entries; from (a) to (A) makes byte 0x61 map to 0x41.
        mCharMap[from[i][0] & 0xFF] = uint8_t(to[i][0] & 0xFF);
    }
    return !skipped || InvalidType();
}

bool FontData::CmdCreateLayer(const Params& params)
{
    std::wstring name;
    if (!ReadName(*params[0], name))
        return false;
    return AddLayer(name, FontLayer(this));
}

bool FontData::CmdCreateLayerFrom(const Params& params)
{
    std::wstring name;
    FontLayer* source;
    if (!ReadName(*params[0], name) || !ReadLayer(*params[1], source))
        return false;
    // The new layer is copy-constructed from the source layer as it stands at this command.
    return AddLayer(name, FontLayer(*source));
}

bool FontData::AddTags(const Params& params, std::vector<std::wstring> FontLayer::*tags)
{
    FontLayer* layer;
    std::vector<std::wstring> added;
    if (!ReadLayerAndChars(params, layer, added))
        return false;
    // Tags are appended, so repeated commands add up; upper-casing makes them match without case.
    for (const std::wstring& tag : added)
        (layer->*tags).push_back(WStringToUpper(tag));
    return true;
}

bool FontData::CmdLayerRequireTags(const Params& params)
{
    return AddTags(params, &FontLayer::mRequiredTags);
}

bool FontData::CmdLayerExcludeTags(const Params& params)
{
    return AddTags(params, &FontLayer::mExcludedTags);
}

bool FontData::CmdLayerPointRange(const Params& params)
{
    FontLayer* layer;
    int32_t minimum;
    int32_t maximum;
    if (!ReadLayer(*params[0], layer) || !ReadInt(*params[1], minimum) ||
        !ReadInt(*params[2], maximum))
        return false;
    layer->mMinPointSize = minimum;
    layer->mMaxPointSize = maximum;
    return true;
}

bool FontData::CmdLayerSetPointSize(const Params& params)
{
    return SetLayerInt(params, &FontLayer::mPointSize);
}

bool FontData::CmdLayerSetImage(const Params& params)
{
    FontLayer* layer;
    std::wstring fileName;
    if (!ReadLayer(*params[0], layer))
        return false;
    // A list, or a define holding a list, cannot be a file name.
    if (!DataToString(*params[1], fileName))
        return InvalidType();
    // The name is resolved against the directory of the descriptor file.
    const std::string path = GetPathFrom(WStringToString(fileName), GetFileDir(mSourceFile));
    auto loaded = mImageMap.find(path);
    // Each path is loaded once, and layers that name the same file share the one image.
    if (loaded != mImageMap.end())
    {
        layer->mImage = loaded->second.get();
        return true;
    }
    // Without an application nothing is loaded and the command fails.
    MemoryImage* image = mApp ? mApp->LoadImageFile(path, true) : nullptr;
    if (!image)
        return Error(L"Failed to Load Image '" + fileName + L"'");
    image->Palletize();
    // mImageMap takes ownership while the layer keeps a plain pointer, which is why the destructor
    // clears the layers first.
    mImageMap[path].reset(image);
    layer->mImage = image;
    return true;
}

bool FontData::CmdLayerSetDrawMode(const Params& params)
{
    FontLayer* layer;
    int32_t mode;
    if (!ReadLayer(*params[0], layer) || !ReadInt(*params[1], mode))
        return false;
    // Only modes 0 and 1 are accepted; anything else is a type error.
    if (mode != 0 && mode != 1)
        return InvalidType();
    layer->mDrawMode = mode;
    return true;
}

bool FontData::CmdLayerSetColorMult(const Params& params)
{
    FontLayer* layer;
    // The color is written only when all four channels have been read.
    return ReadLayer(*params[0], layer) && ReadColor(*params[1], layer->mColorMult);
}

bool FontData::CmdLayerSetColorAdd(const Params& params)
{
    FontLayer* layer;
    return ReadLayer(*params[0], layer) && ReadColor(*params[1], layer->mColorAdd);
}

bool FontData::CmdLayerSetAscent(const Params& params)
{
    return SetLayerInt(params, &FontLayer::mAscent);
}

bool FontData::CmdLayerSetAscentPadding(const Params& params)
{
    return SetLayerInt(params, &FontLayer::mAscentPadding);
}

bool FontData::CmdLayerSetLineSpacingOffset(const Params& params)
{
    return SetLayerInt(params, &FontLayer::mLineSpacingOffset);
}

bool FontData::CmdLayerSetOffset(const Params& params)
{
    FontLayer* layer;
    std::vector<int32_t> offset;
    if (!ReadLayer(*params[0], layer) || !ReadInts(*params[1], offset, 2))
        return false;
    // Exactly two numbers, x then y.
    layer->mOffset = Point{offset[0], offset[1]};
    return true;
}

bool FontData::CmdLayerSetCharWidths(const Params& params)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    std::vector<int32_t> widths;
    if (!ReadLayerAndChars(params, layer, chars) || !ReadInts(*params[2], widths) ||
        !SameLength(chars.size(), widths.size()))
        return false;
    // Widths pair with characters by position.
    return ForEachChar(*layer, chars,
                       [&](CharData& record, size_t i)
                       {
                           record.mWidth = widths[i];
                           return true;
                       });
}

bool FontData::CmdLayerSetSpacing(const Params& params)
{
    return SetLayerInt(params, &FontLayer::mSpacing);
}

bool FontData::CmdLayerSetImageMap(const Params& params)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    ListDataElement rects;
    if (!ReadLayerAndChars(params, layer, chars))
        return false;
    // The third parameter is a list of rectangles or a define holding one, such as a list made by
    // CreateHorzSpanRectList.
    if (!DataToList(*params[2], rects))
        return InvalidType();
    if (!SameLength(chars.size(), rects.mElementVector.size()))
        return false;
    // The rectangles are checked against the image, so LayerSetImage must come first.
    if (!layer->mImage)
        return Error(L"Layer image not set");

    // Widened to 64 bits so that x plus width cannot overflow in the check; a 100-wide image
    // refuses (90, 0, 20, 10), since 110 > 100.
    const int64_t imageWidth = layer->mImage->GetWidth();
    const int64_t imageHeight = layer->mImage->GetHeight();
    bool skipped = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int32_t> r;
        // An entry that is not one character, or not four numbers, is skipped, and the command
        // fails at the end.
        if (!IsOneChar(chars[i]) || !DataToIntVector(*rects.mElementVector[i], r) || r.size() != 4)
        {
            skipped = true;
            continue;
        }
        // A negative size would later make glyph images of negative size.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t(r[0]) + r[2] > imageWidth ||
            int64_t(r[1]) + r[3] > imageHeight)
            return Error(L"Image rectangle out of bounds");
        // Rectangles set before an out-of-bounds entry stay set, because that error returns at
        // once.
        layer->GetCharDataForWrite(chars[i][0])->mImageRect = Rect(r[0], r[1], r[2], r[3]);
    }

    // The layer's height is the largest rectangle height plus y offset over every record of every
    // allocated block, not only this command's characters; height 12 with y offset -2 counts as
    // 10.
    int64_t height = 0;
    for (const std::unique_ptr<FontLayer::CharBlock>& block : layer->mCharDataBlocks)
    {
        // A block that was never allocated holds no records.
        if (!block)
            continue;
        for (const CharData& record : *block)
            height = std::max(height, int64_t(record.mImageRect.mHeight) + record.mOffset.mY);
    }
    // Capped at INT32_MAX before it is narrowed.
    layer->mHeight = int32_t(std::min<int64_t>(height, INT32_MAX));
    // Skipped entries fail the command only after the height has been updated.
    return !skipped || InvalidType();
}

bool FontData::CmdLayerSetCharOffsets(const Params& params)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    ListDataElement offsets;
    if (!ReadLayerAndChars(params, layer, chars))
        return false;
    if (!DataToList(*params[2], offsets))
        return InvalidType();
    if (!SameLength(chars.size(), offsets.mElementVector.size()))
        return false;
    return ForEachChar(*layer, chars,
                       [&](CharData& record, size_t i)
                       {
                           std::vector<int32_t> offset;
                           // Each entry must be two numbers, x then y; anything else makes
                           // ForEachChar skip it.
                           if (!DataToIntVector(*offsets.mElementVector[i], offset) ||
                               offset.size() != 2)
                               return false;
                           record.mOffset = Point{offset[0], offset[1]};
                           return true;
                       });
}

bool FontData::CmdLayerSetKerningPairs(const Params& params)
{
    FontLayer* layer;
    std::vector<std::wstring> pairs;
    std::vector<int32_t> offsets;
    if (!ReadLayerAndChars(params, layer, pairs) || !ReadInts(*params[2], offsets) ||
        !SameLength(pairs.size(), offsets.size()))
        return false;
    bool skipped = false;
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        const std::wstring& pair = pairs[i];
        // Each entry must be exactly two characters, each no higher than kMaxFontChar; other
        // entries are skipped and the command then fails.
        if (pair.size() != 2 || uint32_t(pair[0]) > kMaxFontChar ||
            uint32_t(pair[1]) > kMaxFontChar)
        {
            skipped = true;
            continue;
        }
        if (!layer->HasBlock(pair[0]))
            return true;
        // The offset is stored on the first character's record together with the second character,
        // both taken from the same position in the lists.
        layer->GetCharDataForWrite(pair[0])->SetKerning(pair[1], offsets[i]);
    }
    return !skipped || InvalidType();
}

bool FontData::CmdLayerSetBaseOrder(const Params& params)
{
    return SetLayerInt(params, &FontLayer::mBaseOrder);
}

bool FontData::CmdLayerSetCharOrders(const Params& params)
{
    FontLayer* layer;
    std::vector<std::wstring> chars;
    std::vector<int32_t> orders;
    if (!ReadLayerAndChars(params, layer, chars) || !ReadInts(*params[2], orders) ||
        !SameLength(chars.size(), orders.size()))
        return false;
    return ForEachChar(*layer, chars,
                       [&](CharData& record, size_t i)
                       {
                           // Orders pair with characters by position.
                           record.mOrder = orders[i];
                           return true;
                       });
}

} // namespace Dudi
