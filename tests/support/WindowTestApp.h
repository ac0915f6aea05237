// An application started without a desktop (SDL's dummy driver), with a fake clock so
// that window timers tick only when told, noting what it is asked in a journal.
#pragma once

#include "app/DudiAppBase.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "widgets/WidgetManager.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

class WindowTestApp : public Dudi::DudiAppBase
{
public:
    explicit WindowTestApp(std::vector<std::string>& journal) : mJournal(journal)
    {
        mCommandLineParsed = true;
        mProductName = "WindowTest";
        mWidth = 640;
        mHeight = 480;
    }
    bool HandleChangeDir(const std::string&) override { return true; }
    bool CanCloseNow() override
    {
        mJournal.push_back("can close?");
        return allowClose;
    }
    bool InterceptKeyDown(int key, bool control, bool alt) override
    {
        return interceptKeyDown && interceptKeyDown(key, control, alt);
    }
    void OnGotFocus() override { mJournal.push_back("app got focus"); }
    void OnLostFocus() override { mJournal.push_back("app lost focus"); }
    using DudiAppBase::ChangeScreenMode;
    void ChangeScreenMode(bool windowed, bool is3D, bool force) override
    {
        mJournal.push_back(windowed ? "mode windowed" : "mode full screen");
        DudiAppBase::ChangeScreenMode(windowed, is3D, force);
    }

    uint32_t Window() const { return mMainWindow->Id(); }
    // Input passes until every message, also those the passes themselves post, is handled.
    void Settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            while (InputPass())
            {
            }
        }
    }

    std::vector<std::string>& mJournal;
    bool allowClose = true;
    std::function<bool(int, bool, bool)> interceptKeyDown;
};

} // namespace testing_support
