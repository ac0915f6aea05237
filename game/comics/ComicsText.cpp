/*
 * Parses attribute numbers and fetches fonts scaled to the screen.
 */
#include "ComicsText.h"

#include "ComicsHost.h"

#include "game/base/UIScale.h"

#include "resources/ImageFont.h"

#include <cwchar>

namespace Dudi
{

int ReadInt(const std::wstring& text)
{
    // Only a leading number is read: "12px" gives 12.
    return int(std::wcstol(text.c_str(), nullptr, 10));
}

float ReadFloat(const std::wstring& text)
{
    return std::wcstof(text.c_str(), nullptr);
}

Font* ScaledFont(ComicsHost& host, const std::string& id)
{
    Font* font = host.GetResourceFont(id);
    // Only image fonts take the scale; other fonts and null are returned unchanged.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font))
        imageFont->SetScale(gUIScale);
    return font;
}

} // namespace Dudi
