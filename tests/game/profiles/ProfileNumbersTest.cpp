#include "game/profiles/ProfileNumbers.h"

#include <climits>
#include <gtest/gtest.h>
#include <tuple>

namespace
{

using Dudi::AddToProfileTotal;
using Dudi::kProfileNumberLimit;

// Whatever a total holds, also beyond the limit when something else set it, a sum with
// it stops at the limit and never passes the range of an int.
TEST(ProfileNumbers, SumsStopAtTheLimit)
{
    const std::tuple<int, int, int> cases[] = {
        {5, 7, 12},
        {-5, 3, -2},
        {kProfileNumberLimit, 1, kProfileNumberLimit},
        {kProfileNumberLimit - 1, 1, kProfileNumberLimit},
        {-kProfileNumberLimit, -1, -kProfileNumberLimit},
        {INT_MAX, INT_MAX, kProfileNumberLimit},
        {INT_MIN, INT_MIN, -kProfileNumberLimit},
        {INT_MAX, INT_MIN, -1},
        {INT_MAX, 0, kProfileNumberLimit},
    };
    for (const auto& [total, amount, sum] : cases)
        EXPECT_EQ(AddToProfileTotal(total, amount), sum) << total << " + " << amount;
}

} // namespace
