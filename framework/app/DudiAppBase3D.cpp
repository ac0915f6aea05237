// The application's answer to whether drawing goes through the 3-D path.
#include "DudiAppBase.h"

namespace Dudi
{

bool DudiAppBase::IsHardware3D()
{
    // No 3-D device is attached to the application: every drawing is software.
    return false;
}

} // namespace Dudi
