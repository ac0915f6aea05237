// A game around a comic for tests: pictures are solid squares named in a table, texts
// are "text <id>", fonts are fixed-metric ones, and every emitter, sound and help bubble
// the comic asks for is recorded.
#pragma once

#include "game/comics/ComicsHost.h"

#include "support/FixedMetricFont.h"
#include "support/SolidImage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace comics_testing
{

struct HelpBubble
{
    Dudi::Image* image;
    std::wstring text;
    int top;
    bool menuFont;
};

class RecordingComicsHost : public Dudi::ComicsHost
{
public:
    bool IsActive() override { return active; }
    Dudi::Font* GetResourceFont(const std::string&) override { return &font; }
    Dudi::Image* GetImage(const std::string& path) override
    {
        auto found = images.find(path);
        return found == images.end() ? nullptr : found->second.get();
    }
    std::wstring GetText(int id) override { return L"text " + std::to_wstring(id); }
    bool TipsDisabled() override { return tipsDisabled; }
    void AddEmitter(const std::string& file, Dudi::Image*, float x, float y) override
    {
        emitters.push_back(file + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void PlaySound(const std::string& id, float) override { sounds.push_back(id); }
    void ShowHelpBubble(Dudi::Image* image, const std::wstring& text, int top,
                        bool menuFont) override
    {
        bubbles.push_back({image, text, top, menuFont});
    }

    // A square picture of the colour under the path.
    void AddImage(const std::string& path, int size, uint32_t argb)
    {
        images[path] = std::make_unique<testing_support::SolidImage>(size, size, argb);
    }

    bool active = true;
    bool tipsDisabled = false;
    testing_support::FixedMetricFont font;
    std::map<std::string, std::unique_ptr<Dudi::Image>> images;
    std::vector<std::string> emitters;
    std::vector<std::string> sounds;
    std::vector<HelpBubble> bubbles;
};

} // namespace comics_testing
