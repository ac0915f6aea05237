// Font data: loading a descriptor, dispatching its commands, reading their parameters
// and reporting errors.
#include "resources/FontData.h"

#include "core/FixedMath.h"
#include "core/NumberText.h"
#include "core/StringHelpers.h"
#include "graphics/Image.h"
#include "resources/FontHost.h"

namespace Dudi
{

namespace
{

// Text for the message box: characters above U+00FF become '?', and at most 255 bytes.
std::string BoxText(const std::wstring& text)
{
    std::string narrow;
    // The byte count is checked before each character, so the result never passes 255 bytes and
    // the rest of the text is dropped.
    for (size_t i = 0; i < text.size() && narrow.size() < 255; ++i)
        narrow += text[i] <= 0xFF ? char(text[i]) : '?';
    return narrow;
}

bool SameWordNoCase(const std::wstring& word, const wchar_t* name)
{
    // Both sides are upper-cased, so define, DEFINE and Define all match the Define entry.
    return WStringToUpper(word) == WStringToUpper(name);
}

} // namespace

// The count is of parameters after the command word, so HandleCommand needs the count plus one
// elements; SetCharMap(a, b) has three. Names are matched without case, and the first entry that
// matches wins.
const FontData::Command FontData::kCommands[] = {
    {L"Define", 2, &FontData::CmdDefine},
    {L"CreateHorzSpanRectList", 3, &FontData::CmdCreateHorzSpanRectList},
    {L"SetDefaultPointSize", 1, &FontData::CmdSetDefaultPointSize},
    {L"SetCharMap", 2, &FontData::CmdSetCharMap},
    {L"CreateLayer", 1, &FontData::CmdCreateLayer},
    {L"CreateLayerFrom", 2, &FontData::CmdCreateLayerFrom},
    {L"LayerRequireTags", 2, &FontData::CmdLayerRequireTags},
    {L"LayerExcludeTags", 2, &FontData::CmdLayerExcludeTags},
    {L"LayerPointRange", 3, &FontData::CmdLayerPointRange},
    {L"LayerSetPointSize", 2, &FontData::CmdLayerSetPointSize},
    {L"LayerSetImage", 2, &FontData::CmdLayerSetImage},
    {L"LayerSetDrawMode", 2, &FontData::CmdLayerSetDrawMode},
    {L"LayerSetColorMult", 2, &FontData::CmdLayerSetColorMult},
    {L"LayerSetColorAdd", 2, &FontData::CmdLayerSetColorAdd},
    {L"LayerSetAscent", 2, &FontData::CmdLayerSetAscent},
    {L"LayerSetAscentPadding", 2, &FontData::CmdLayerSetAscentPadding},
    {L"LayerSetLineSpacingOffset", 2, &FontData::CmdLayerSetLineSpacingOffset},
    {L"LayerSetOffset", 2, &FontData::CmdLayerSetOffset},
    {L"LayerSetCharWidths", 3, &FontData::CmdLayerSetCharWidths},
    {L"LayerSetSpacing", 2, &FontData::CmdLayerSetSpacing},
    {L"LayerSetImageMap", 3, &FontData::CmdLayerSetImageMap},
    {L"LayerSetCharOffsets", 3, &FontData::CmdLayerSetCharOffsets},
    {L"LayerSetKerningPairs", 3, &FontData::CmdLayerSetKerningPairs},
    {L"LayerSetBaseOrder", 2, &FontData::CmdLayerSetBaseOrder},
    {L"LayerSetCharOrders", 3, &FontData::CmdLayerSetCharOrders},
};

FontData::FontData()
{
    // Every byte starts mapped to itself; SetCharMap then changes single entries.
    for (size_t i = 0; i < mCharMap.size(); ++i)
        mCharMap[i] = uint8_t(i);
}

// The layers go before the images they point at.
FontData::~FontData()
{
    // The name map holds pointers into the layer list, so it is emptied before the list.
    mFontLayerMap.clear();
    mFontLayerList.clear();
    mImageMap.clear();
}

void FontData::DeRef()
{
    // Each Ref needs one DeRef; a DeRef with no Ref before it still deletes, since a count of 0
    // drops to -1. The object must have been made with new.
    if (--mRefCount <= 0)
        delete this;
}

bool FontData::Load(FontHost* app, const std::string& path)
{
    // A second call leaves the loaded data and the application untouched.
    if (mInitialized)
        return false;
    mApp = app;
    // Cleared so Error adds a line part only once command text has been set.
    mCurrentLine.clear();
    mFontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    // LayerSetImage resolves image file names against this file's directory.
    mSourceFile = path;
    // The descriptor's result goes only to mInitialized; the call itself reports true.
    mInitialized = LoadDescriptor(path);
    return true;
}

bool FontData::Error(const std::wstring& message)
{
    // Without an application there is nowhere to show the message, so it is dropped and false is
    // returned all the same.
    if (!mApp)
        return false;
    std::string text = mFontErrorHeader + BoxText(message);
    if (!mCurrentLine.empty())
    {
        text += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n";
        text += BoxText(mCurrentLine);
    }
    mApp->ShowFatalError(text);
    return false;
}

bool FontData::HandleCommand(const ListDataElement& params)
{
    // Element 0 is read as the command word without any check of its kind.
    const std::wstring& word =
        static_cast<const SingleDataElementW&>(*params.mElementVector[0]).mString;
    for (const Command& command : kCommands)
    {
        if (!SameWordNoCase(word, command.mName))
            continue;
        // The first name that matches decides; a wrong count fails without trying later entries.
        if (params.mElementVector.size() != command.mParamCount + 1)
            return Error(L"Invalid Number of Parameters");
        // The pointers borrow the elements of params and are valid only during this call.
        Params values;
        for (size_t i = 1; i < params.mElementVector.size(); ++i)
            values.push_back(params.mElementVector[i].get());
        // Calls the table's member function on this object.
        return (this->*command.mRun)(values);
    }
    // No entry matched the word.
    return Error(L"Unknown Command");
}

bool FontData::GetLayerFromData(const DataElement& source, FontLayer*& layer)
{
    layer = nullptr;
    if (source.mIsList)
        return false;
    const std::wstring& name = static_cast<const SingleDataElementW&>(source).mString;
    // ReadName stores layer names upper-cased, so this lookup ignores case.
    auto found = mFontLayerMap.find(WStringToUpper(name));
    if (found == mFontLayerMap.end())
        return Error(L"Undefined Layer");
    layer = found->second;
    return true;
}

bool FontData::InvalidType()
{
    return Error(L"Invalid Paramater Type");
}

bool FontData::ReadLayer(const DataElement& source, FontLayer*& layer)
{
    // A list gives false from GetLayerFromData with no report, so it is reported here as Invalid
    // Paramater Type.
    return GetLayerFromData(source, layer) || InvalidType();
}

bool FontData::ReadInt(const DataElement& source, int32_t& value)
{
    // A list, or text that WStringToInt refuses, fails the command.
    if (source.mIsList ||
        !WStringToInt(static_cast<const SingleDataElementW&>(source).mString, &value))
        return InvalidType();
    return true;
}

bool FontData::ReadName(const DataElement& source, std::wstring& name)
{
    if (source.mIsList)
        return InvalidType();
    // Upper-cased so that layer and define names match without regard to case.
    name = WStringToUpper(static_cast<const SingleDataElementW&>(source).mString);
    return true;
}

bool FontData::ReadStrings(const DataElement& source, std::vector<std::wstring>& out)
{
    return DataToStringVector(source, out) || InvalidType();
}

bool FontData::ReadInts(const DataElement& source, std::vector<int32_t>& out, size_t exactCount)
{
    // An exactCount of 0 accepts any length, including none; 4 demands four numbers, e.g. (0, 0,
    // 16, 16).
    if (!DataToIntVector(source, out) || (exactCount > 0 && out.size() != exactCount))
        return InvalidType();
    return true;
}

bool FontData::ReadColor(const DataElement& source, Color& color)
{
    std::vector<double> channels;
    if (!DataToDoubleVector(source, channels) || channels.size() != 4)
        return InvalidType();
    // Channels are written from 0 to 1 and scaled by 255 before Fixed::TruncSaturated, so 0.5
    // gives 127.5 to convert.
    auto channel = [&](size_t i) { return Fixed::TruncSaturated(channels[i] * 255.0); };
    color = Color(channel(0), channel(1), channel(2), channel(3));
    return true;
}

} // namespace Dudi
