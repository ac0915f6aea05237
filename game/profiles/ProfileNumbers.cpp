/*
 * Holds profile numbers within the limit; sums are formed in long long, so they cannot overflow
 * first.
 */
#include "ProfileNumbers.h"

#include <algorithm>

namespace Dudi
{

int BoundProfileNumber(long long value)
{
    return int(std::clamp<long long>(value, -kProfileNumberLimit, kProfileNumberLimit));
}

int AddToProfileTotal(int total, int amount)
{
    return BoundProfileNumber((long long)total + amount);
}

} // namespace Dudi
