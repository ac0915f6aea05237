// Any bytes as a comic page file: its panels are read, each shown in full as the
// player's clicks would, then the page is updated and drawn.
#include "GameDataInput.h"

#include "game/comics/CComicsPages.h"
#include "game/comics/ComicsHost.h"
#include "graphics/Graphics.h"

#include <cstddef>
#include <cstdint>

namespace
{

class Host : public Dudi::ComicsHost
{
public:
    bool IsActive() override { return true; }
    Dudi::Font* GetResourceFont(const std::string&) override { return nullptr; }
    Dudi::Image* GetImage(const std::string&) override { return fuzzing::StandInPicture(); }
    std::wstring GetText(int id) override { return std::to_wstring(id); }
    bool TipsDisabled() override { return false; }
    void AddEmitter(const std::string&, Dudi::Image*, float, float) override {}
    void PlaySound(const std::string&, float) override {}
    void ShowHelpBubble(Dudi::Image*, const std::wstring&, int, bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::GameDataInput input(".xml", data, size);
    Host host;
    Dudi::CComicsPages pages(host, input.Path());
    for (size_t i = 0; i < pages.GetItems().size(); ++i)
        pages.Advance();
    pages.Update();
    Dudi::Graphics g(fuzzing::SmallScreen());
    pages.Draw(&g);
    return 0;
}
