// The numbers a profile holds, score and coin totals and flag values alike, stay within
// plus or minus kProfileNumberLimit, and the sums the game adds to its totals stop there
// instead of passing the range of an int. A hand-edited or damaged "data.dat" can hold
// any number; play never comes near the limit: a won level brings about two thousand
// points and a coin one, so the limit takes half a million wins, months of play without
// a pause even at a machine's pace. Twice the limit still fits an int.
#pragma once

namespace Dudi
{

constexpr int kProfileNumberLimit = 999999999;

// The value held within the limit.
int BoundProfileNumber(long long value);

// total + amount held within the limit, whatever each of them holds.
int AddToProfileTotal(int total, int amount);

} // namespace Dudi
