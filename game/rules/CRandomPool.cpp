/*
 * Lays the entries' weights end to end on one line. Add and AddWeight only mark the ranges stale,
 * and Pick rebuilds them before returning the entry whose range holds the number Rand draws for
 * the total.
 */
#include "game/rules/CRandomPool.h"

#include "core/MersenneTwister.h"

namespace Dudi
{

void CRandomPool::Add(const std::string& name, float weight)
{
    mRangesValid = false;
    mEntries.push_back({name, weight, 0, 0});
}

void CRandomPool::AddWeight(const std::string& name, float amount)
{
    mRangesValid = false;
    for (RandomPoolEntry& entry : mEntries)
    {
        if (entry.name == name)
        {
            entry.weight += amount;
            return;
        }
    }
}

void CRandomPool::RecomputeRanges()
{
    mTotalWeight = 0;
    mRangesValid = true;
    for (RandomPoolEntry& entry : mEntries)
    {
        // Weights 2 then 3 give the ranges [0, 2) and [2, 5), with a total of 5.
        entry.from = mTotalWeight;
        entry.to = mTotalWeight + entry.weight;
        mTotalWeight += entry.weight;
    }
}

std::string CRandomPool::Pick()
{
    if (mEntries.empty())
        return std::string();
    if (!mRangesValid)
        RecomputeRanges();
    const float r = Rand(mTotalWeight);
    for (const RandomPoolEntry& entry : mEntries)
    {
        if (entry.from <= r && r < entry.to)
            return entry.name;
    }
    return mEntries.back().name;
}

} // namespace Dudi
