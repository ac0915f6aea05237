#include "graphics/ImageHost.h"

namespace Dudi
{

ImageHost* gImageHost = nullptr;

} // namespace Dudi
