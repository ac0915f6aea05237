/*
 * Picks the display host: the in-memory headless one when the process runs headless, otherwise
 * SDL's.
 */
#include "DisplayHost.h"

#include "HeadlessDisplayHost.h"
#include "SdlDisplayHost.h"
#include "platform/system/Headless.h"

namespace platform
{

std::unique_ptr<DisplayHost> CreateDisplayHost()
{
    if (IsHeadless())
        return std::make_unique<HeadlessDisplayHost>();
    return std::make_unique<SdlDisplayHost>();
}

} // namespace platform
