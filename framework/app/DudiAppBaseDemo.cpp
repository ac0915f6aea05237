// The demo stream's own operations: the update delta before each recorded command, the
// header of the next command during playback, and the demo file written at the end.
#include "DudiAppBase.h"

#include "DemoCommand.h"

#include "platform/files/FileOpen.h"

#include <algorithm>
#include <cstdio>

namespace Dudi
{

namespace
{
constexpr uint32_t kDemoMagic = 0x42BEEF78;
constexpr uint32_t kDemoVersion = 2;

void PutU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}
} // namespace

void DudiAppBase::DemoPadTime()
{
    while (mUpdateCount - mDemoNextUpdate > DemoCommand::kMaxDelta)
    {
        mDemoBuffer.WriteNumBits(DemoCommand::kMaxDelta, DemoCommand::kDeltaBits);
        mDemoNextUpdate += DemoCommand::kMaxDelta;
        mDemoBuffer.WriteNumBits(0, 1);
        mDemoBuffer.WriteNumBits(DemoCommand::TimePadding, DemoCommand::kLongIdBits);
    }
    mDemoBuffer.WriteNumBits(mUpdateCount - mDemoNextUpdate, DemoCommand::kDeltaBits);
    mDemoNextUpdate = mUpdateCount;
}

void DudiAppBase::DemoWriteHeader(bool shortCommand, int id)
{
    DemoPadTime();
    mDemoBuffer.WriteNumBits(shortCommand ? 1 : 0, 1);
    mDemoBuffer.WriteNumBits(id,
                             shortCommand ? DemoCommand::kShortIdBits : DemoCommand::kLongIdBits);
}

bool DudiAppBase::DemoFetchHeader()
{
    if (mDemoCommandConsumed)
    {
        mDemoCommandReadPos = mDemoBuffer.mReadBitPos;
        mDemoNextUpdate += mDemoBuffer.ReadNumBits(DemoCommand::kDeltaBits, false);
        mDemoCommandShort = mDemoBuffer.ReadNumBits(1, false) != 0;
        mDemoCommandId = mDemoBuffer.ReadNumBits(
            mDemoCommandShort ? DemoCommand::kShortIdBits : DemoCommand::kLongIdBits, false);
        mDemoCommandConsumed = false;
    }
    return mDemoNextUpdate == mUpdateCount;
}

void DudiAppBase::SaveDemo()
{
    if (!mRecordingDemo)
        return;
    FILE* file = platform::OpenFile(mDemoFileName, "w+b");
    if (!file)
        return;
    std::string bytes;
    PutU32(bytes, kDemoMagic);
    PutU32(bytes, kDemoVersion);
    PutU32(bytes, uint32_t(mRandomSeed));
    const size_t versionLength = std::min<size_t>(mProductVersion.size(), 0xFFFF);
    bytes += char(versionLength & 0xFF);
    bytes += char(versionLength >> 8);
    bytes.append(mProductVersion, 0, versionLength);
    // No operation adds markers, so the marker block holds only its count.
    Buffer markers;
    markers.WriteLong(0);
    PutU32(bytes, uint32_t(markers.GetDataLen()));
    bytes.append(reinterpret_cast<const char*>(markers.GetDataPtr()), size_t(markers.GetDataLen()));
    PutU32(bytes, uint32_t(mUpdateCount));
    if (const uint8_t* stream = mDemoBuffer.GetDataPtr())
        bytes.append(reinterpret_cast<const char*>(stream), size_t(mDemoBuffer.GetDataLen()));
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace Dudi
