// A fake clock that is the process's from before the application reads it until after
// it is gone: time moves only when the program sleeps or the test says so.
#pragma once

#include "platform/system/Clock.h"

namespace testing_support
{

class InstalledClock : public platform::FakeClock
{
public:
    explicit InstalledClock(uint32_t startMs) : FakeClock(startMs) { platform::SetClock(this); }
    ~InstalledClock() override { platform::SetClock(nullptr); }
};

} // namespace testing_support
