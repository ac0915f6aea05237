// A widget manager on an 800 x 600 screen with recording widgets, and an application
// stand-in that notes the cursors asked of it in the same log and keeps a clipboard of
// its own.
#pragma once

#include "support/RecordingWidget.h"
#include "widgets/WidgetHost.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{

class RecordingHost : public Dudi::WidgetHost
{
public:
    explicit RecordingHost(WidgetLog& log) : mLog(log) {}
    void SelectCursor(int cursorId) override
    {
        mLog.push_back("cursor " + std::to_string(cursorId));
    }
    bool IsHardware3D() const override { return hardware3D; }
    void CopyTextToClipboard(const std::string& text) override { clipboard = text; }
    std::string PasteTextFromClipboard() override { return clipboard; }

    bool hardware3D = false;
    std::string clipboard;

private:
    WidgetLog& mLog;
};

class WidgetTestFixture : public testing::Test
{
protected:
    WidgetTestFixture()
    {
        manager.SetScreenMapping(Dudi::Rect(0, 0, 800, 600), Dudi::Rect(0, 0, 800, 600));
    }
    ~WidgetTestFixture() override { manager.RemoveAllWidgets(false, true); }

    // A widget of the fixture, not yet in any tree.
    RecordingWidget* Make(const std::string& name, const Dudi::Rect& rect)
    {
        widgets.push_back(std::make_unique<RecordingWidget>(name, log));
        RecordingWidget* widget = widgets.back().get();
        widget->ResizeToRect(rect);
        return widget;
    }
    RecordingWidget* Add(const std::string& name, const Dudi::Rect& rect,
                         Dudi::WidgetContainer* parent = nullptr)
    {
        RecordingWidget* widget = Make(name, rect);
        (parent ? parent : &manager)->AddWidget(widget);
        return widget;
    }
    RecordingWidget* Find(const std::string& name)
    {
        for (const auto& widget : widgets)
        {
            if (widget->mName == name)
                return widget.get();
        }
        ADD_FAILURE() << "no widget " << name;
        return nullptr;
    }
    // Draws what is dirty and forgets the log.
    void Settle()
    {
        manager.DrawScreen();
        log.clear();
    }

    WidgetLog log;
    RecordingHost host{log};
    Dudi::WidgetManager manager{&host};
    std::vector<std::unique_ptr<RecordingWidget>> widgets;
};

} // namespace testing_support
