#include "UIScale.h"

namespace Dudi
{

float gUIScale = 1.0f;

} // namespace Dudi
