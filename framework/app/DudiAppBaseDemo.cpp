// Demo recording and playback: the demo file, the command stream written while
// recording and read while playing, the input commands replayed at their updates, the
// exchanges through which outside answers are recorded and replayed, and the keys of
// playback with its jump box and marker list.
#include "DudiAppBase.h"

#include "DemoCommand.h"
#include "DemoEvent.h"

#include "core/FileHelpers.h"
#include "core/MersenneTwister.h"
#include "core/PathHelpers.h"
#include "core/StringFormat.h"

#include "graphics/DDInterface.h"
#include "platform/files/FileOpen.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

namespace Dudi
{

namespace
{
// A move shorter than this on both axes is recorded relative to the last position.
constexpr int kRelativeMoveLimit = 32;
// Absolute coordinates keep their low 12 bits, 0 to 4095; x = -1 is recorded as 4095.
constexpr int kCoordinateMask = 0xFFF;
// The refresh rate stored in a DisplayMode record is capped at this.
constexpr int kMaxRefreshRate = 255;
constexpr double kSpeedStep = 1.5;

// The keys that jump to a time before the end, with that time in milliseconds.
struct JumpBack
{
    wchar_t key;
    int ms;
};
// Each key sets the jump target to the end minus its time in updates. With a 10 ms update period
// and an end at update 50000, '8' jumps to 50000 − 1000 = 49000.
constexpr JumpBack kJumpsBack[] = {{L'4', 120000}, {L'5', 90000}, {L'6', 60000},
                                   {L'7', 30000},  {L'8', 10000}, {L'9', 5000}};
} // namespace

// A failed load leaves the playback state as it was. On success the random generator is seeded,
// the stream is copied into the buffer and reading restarts at update 0, with the command marked
// consumed so that the first fetch reads a header.
bool DudiAppBase::LoadDemo(std::string& error)
{
    DemoFile demo;
    if (!LoadDemoFile(mDemoFileName, &mProductVersion, demo, error))
        return false;
    mRandomSeed = int(demo.seed);
    SRand(demo.seed);
    mDemoMarkers = demo.markers;
    mDemoEndUpdate = demo.totalUpdates;
    mDemoBuffer.Clear();
    mDemoBuffer.SetData(demo.stream.data(), int(demo.stream.size()));
    mDemoNextUpdate = 0;
    mDemoCommandConsumed = true;
    mDemoStreamBroken = false;
    return true;
}

// Writes nothing unless recording. If the file cannot be opened, the recording is dropped without
// any message.
void DudiAppBase::SaveDemo()
{
    if (!mRecordingDemo)
        return;
    // The stream reaches the recorded end, so that playback tells a stream cut short
    // from a run whose last input came early.
    if (mDemoNextUpdate < mUpdateCount)
        DemoWriteHeader(false, DemoCommand::TimePadding);
    DemoFile demo;
    demo.seed = uint32_t(mRandomSeed);
    demo.versionText = mProductVersion;
    demo.markers = mDemoMarkers;
    demo.totalUpdates = mUpdateCount;
    if (const uint8_t* stream = mDemoBuffer.GetDataPtr())
        demo.stream.assign(stream, stream + mDemoBuffer.GetDataLen());
    const std::string bytes = WriteDemoFile(demo);
    // The application-data folder may not exist yet on a first run.
    MkDir(GetFileDir(mDemoFileName));
    FILE* file = platform::OpenFile(mDemoFileName, "w+b");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Writes the delta from the last command to the current update. A gap above kMaxDelta is split
// into padding commands of kMaxDelta each: a gap of 2 × kMaxDelta + 5 writes two padding headers
// and then the delta 5. The update count must not be behind mDemoNextUpdate.
void DudiAppBase::DemoPadTime()
{
    while (mUpdateCount - mDemoNextUpdate > DemoCommand::kMaxDelta)
    {
        WriteDemoHeader(mDemoBuffer, DemoCommand::kMaxDelta, false, DemoCommand::TimePadding);
        mDemoNextUpdate += DemoCommand::kMaxDelta;
    }
    mDemoBuffer.WriteNumBits(mUpdateCount - mDemoNextUpdate, DemoCommand::kDeltaBits);
    mDemoNextUpdate = mUpdateCount;
}

// A header is the delta, then one bit saying whether the command is short, then an id whose width
// depends on that bit.
void DudiAppBase::DemoWriteHeader(bool shortCommand, int id)
{
    DemoPadTime();
    mDemoBuffer.WriteNumBits(shortCommand ? 1 : 0, 1);
    mDemoBuffer.WriteNumBits(id,
                             shortCommand ? DemoCommand::kShortIdBits : DemoCommand::kLongIdBits);
}

// A new header is read only after the last command was consumed, so repeated calls do not read
// further. Returns whether the pending command falls on the current update. An unreadable header
// returns false but does not mark the stream broken.
bool DudiAppBase::DemoFetchHeader()
{
    if (mDemoCommandConsumed)
    {
        const int position = mDemoBuffer.mReadBitPos;
        DemoEvent header;
        if (mDemoStreamBroken || !ReadDemoHeader(mDemoBuffer, header))
            return false;
        mDemoCommandReadPos = position;
        mDemoNextUpdate += header.delta;
        mDemoCommandShort = header.isShort;
        mDemoCommandId = header.id;
        mDemoCommandConsumed = false;
    }
    return mDemoNextUpdate == mUpdateCount;
}

bool DudiAppBase::DemoStreamEnded() const
{
    // Fewer bits left than the shortest command can hold are treated as the end of the stream, not
    // as a command.
    return mDemoCommandConsumed &&
           (mDemoStreamBroken || DemoBitsLeft(mDemoBuffer) < kShortestDemoCommandBits);
}

// An empty result means playback has found no fault.
std::string DudiAppBase::DemoStreamFault() const
{
    if (mDemoStreamBroken)
        return "its recorded input cannot be read after update " + std::to_string(mUpdateCount);
    // The loading screen would wait for ever for a completion the stream no longer holds,
    // whenever this run's own loading ends; a recorded run that itself ended while
    // loading is played to its end.
    if (!mDemoLoadingComplete && DemoStreamEnded() && mUpdateCount < mDemoEndUpdate)
        return "its recorded input ends before the loading completes";
    return {};
}

// Finished only once the stream has ended and the update count has reached the recorded total.
bool DudiAppBase::DemoPlaybackFinished() const
{
    return mPlayingDemo && DemoStreamEnded() && mUpdateCount >= mDemoEndUpdate;
}

void DudiAppBase::DemoRecord(const DemoEvent& event)
{
    if (!mRecordingDemo)
        return;
    DemoWriteHeader(event.isShort, event.id);
    WriteDemoPayload(mDemoBuffer, event);
}

void DudiAppBase::DemoRecordInput(const DemoEvent& event)
{
    if (!mShutdown)
        DemoRecord(event);
}

// Records an enter first if the mouse is not in the window. A move from (100, 100) to (120, 90)
// has dx 20 and dy −10 and is short and relative; a move to (140, 100) has dx 40 and is recorded
// as absolute. A button follows its move as a short command.
void DudiAppBase::DemoRecordMouse(int x, int y, int clickCode, bool isButton, bool down)
{
    if (!mRecordingDemo || mShutdown)
        return;
    if (!mMouseInWindow)
        DemoRecord(DemoEvent::Long(DemoCommand::MouseEnter));
    DemoEvent move;
    const int dx = x - mDemoMouseX;
    const int dy = y - mDemoMouseY;
    if (std::abs(dx) < kRelativeMoveLimit && std::abs(dy) < kRelativeMoveLimit)
    {
        move.isShort = true;
        move.id = DemoCommand::RelativeMouseMove;
        move.x = dx;
        move.y = dy;
        mDemoMouseX = x;
        mDemoMouseY = y;
    }
    else
    {
        move.id = DemoCommand::MouseMove;
        move.x = x & kCoordinateMask;
        move.y = y & kCoordinateMask;
        // Where playback will have the mouse, so that later moves are relative to it.
        mDemoMouseX = move.x;
        mDemoMouseY = move.y;
    }
    DemoRecord(move);
    if (!isButton)
        return;
    DemoEvent button;
    button.isShort = true;
    button.id = DemoCommand::MouseButton;
    button.flag = down;
    button.button = clickCode;
    DemoRecord(button);
}

// Runs every command due at this update, in stream order. The command is marked consumed before
// its payload is read, so a payload that cannot be read marks the stream broken.
void DudiAppBase::DemoReplayStep()
{
    while (mPlayingDemo && !mShutdown)
    {
        if (mUpdateCount != mDemoNextUpdate || DemoStreamEnded() || !DemoFetchHeader())
            return;
        DemoEvent event;
        event.isShort = mDemoCommandShort;
        event.id = mDemoCommandId;
        mDemoCommandConsumed = true;
        if (!ReadDemoPayload(mDemoBuffer, event))
        {
            mDemoStreamBroken = true;
            return;
        }
        DemoExecute(event);
    }
}

void DudiAppBase::DemoExecute(const DemoEvent& event)
{
    // Short commands are either relative moves or buttons; any other short id is played as a
    // button, pressed or released by its flag.
    if (event.isShort)
    {
        if (event.id == DemoCommand::RelativeMouseMove)
        {
            mDemoMouseX += event.x;
            mDemoMouseY += event.y;
            mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
        }
        else if (event.flag)
        {
            mWidgetManager->MouseDown(mDemoMouseX, mDemoMouseY, event.button);
        }
        else
        {
            mWidgetManager->MouseUp(mDemoMouseX, mDemoMouseY, event.button);
        }
        return;
    }
    switch (event.id)
    {
    case DemoCommand::MouseMove:
        mDemoMouseX = event.x;
        mDemoMouseY = event.y;
        mWidgetManager->MouseMove(mDemoMouseX, mDemoMouseY);
        break;
    case DemoCommand::Active:
        mActive = event.flag;
        ApplyActivation();
        break;
    case DemoCommand::Minimized:
        ApplyMinimized(event.flag);
        break;
    case DemoCommand::KeyDown:
        mWidgetManager->KeyDown(event.key);
        break;
    case DemoCommand::KeyUp:
        mWidgetManager->KeyUp(event.key);
        break;
    case DemoCommand::KeyChar:
        mWidgetManager->KeyChar(wchar_t(event.key));
        break;
    case DemoCommand::Close:
        // As the recorded run did: the application may still refuse.
        HandleCloseRequest();
        break;
    case DemoCommand::MouseEnter:
        mMouseInWindow = true;
        ApplyCursor();
        break;
    case DemoCommand::MouseLeave:
        mWidgetManager->MouseExit();
        mMouseInWindow = false;
        ApplyCursor();
        break;
    case DemoCommand::LoadingComplete:
        mDemoLoadingComplete = true;
        break;
    case DemoCommand::MouseWheel:
        mWidgetManager->MouseWheel(event.button);
        break;
    case DemoCommand::DisplayMode:
        mWindowed = event.flag;
        mRefreshRate = event.refreshRate;
        break;
    default:
        // The answer of an exchange that did not take place in this run: it is dropped,
        // and time padding only moves time on.
        break;
    }
}

// Takes the pending command whether or not its update has come. Any command it reads is consumed,
// but true comes only for a long command with the wanted id.
bool DudiAppBase::DemoTakeExchange(int id, DemoEvent& event)
{
    if (!mPlayingDemo || mDemoClosing)
        return false;
    DemoFetchHeader();
    if (mDemoCommandConsumed)
        return false;
    event = DemoEvent();
    event.isShort = mDemoCommandShort;
    event.id = mDemoCommandId;
    mDemoCommandConsumed = true;
    if (!ReadDemoPayload(mDemoBuffer, event))
    {
        mDemoStreamBroken = true;
        return false;
    }
    return !event.isShort && event.id == id;
}

// While recording, the buffer's bytes are stored as a DataSync command. In playback the buffer is
// emptied and filled with the recorded bytes, and stays empty when no match is taken. With neither
// running, the buffer is untouched.
void DudiAppBase::DemoExchangeBuffer(Buffer& buffer)
{
    if (mRecordingDemo)
    {
        DemoEvent event = DemoEvent::Long(DemoCommand::DataSync);
        if (const uint8_t* data = buffer.GetDataPtr())
            event.bytes.assign(reinterpret_cast<const char*>(data), size_t(buffer.GetDataLen()));
        DemoRecord(event);
        return;
    }
    if (!mPlayingDemo)
        return;
    buffer.Clear();
    DemoEvent event;
    if (DemoTakeExchange(DemoCommand::DataSync, event))
        buffer.WriteBytes(reinterpret_cast<const uint8_t*>(event.bytes.data()),
                          int(event.bytes.size()));
}

void DudiAppBase::DemoExchangeText(std::string& text)
{
    Buffer buffer;
    buffer.WriteString(text);
    DemoExchangeBuffer(buffer);
    // Only playback replaces the caller's text; recording leaves it as it was.
    if (mPlayingDemo)
        text = buffer.ReadString();
}

void DudiAppBase::DemoExchangeByte(bool& value)
{
    Buffer buffer;
    buffer.WriteByte(value ? 1 : 0);
    DemoExchangeBuffer(buffer);
    if (mPlayingDemo)
        value = buffer.ReadByte() != 0;
}

// Takes the display's refresh rate before recording the windowed flag and the capped rate.
void DudiAppBase::DemoNoteDisplayMode()
{
    if (mDisplay)
        mRefreshRate = mDisplay->mRefreshRate;
    DemoEvent event = DemoEvent::Long(DemoCommand::DisplayMode);
    event.flag = mWindowed;
    event.refreshRate = std::min(mRefreshRate, kMaxRefreshRate);
    DemoRecord(event);
}

// While a prompt is open it takes every key. The digit jumps are tested before towlower, so 'J'
// and 'j' do the same thing.
void DudiAppBase::DemoPlaybackKey(wchar_t character)
{
    if (mDemoPrompt != DemoPrompt::None)
    {
        DemoPromptKey(character);
        return;
    }
    for (const JumpBack& jump : kJumpsBack)
    {
        if (character == jump.key)
        {
            // Integer division: with a 16 ms period, 5000 ms becomes 312 updates.
            mDemoJumpTo = mDemoEndUpdate - jump.ms / mUpdatePeriod;
            return;
        }
    }
    switch (std::towlower(wint_t(character)))
    {
    case L'+':
        mSpeed *= kSpeedStep;
        break;
    case L'-':
        mSpeed /= kSpeedStep;
        break;
    case L'=':
        mSpeed = 1.0;
        break;
    case L'0':
        mDemoJumpTo = mDemoEndUpdate;
        break;
    case L'j':
        OpenDemoPrompt(DemoPrompt::JumpTime);
        break;
    case L'l':
        OpenDemoPrompt(DemoPrompt::Markers);
        break;
    case L'm':
        mDemoRunToEnd = true;
        break;
    case L'n':
        mDemoJumpTo = mUpdateCount + 1;
        mDemoForceDraw = true;
        break;
    case L'p':
        mDemoPaused = !mDemoPaused;
        ResetFrameClock();
        break;
    case L's':
        DemoToggleSound();
        break;
    default:
        break;
    }
}

// Reads fields separated by colons, each earlier field counting 60 times the next, and text that
// is not a number counts as 0. "1:30" is 90 s, and with a 10 ms period the target is the end minus
// (91 × 1000 / 10) = 9100 updates; the added second is part of the formula.
int DudiAppBase::DemoJumpTarget(const std::string& text) const
{
    long long seconds = 0;
    size_t start = 0;
    for (;;)
    {
        const size_t colon = text.find(':', start);
        seconds =
            seconds * 60 + std::strtol(text.substr(start, colon - start).c_str(), nullptr, 10);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return mDemoEndUpdate - int((seconds + 1) * 1000 / mUpdatePeriod);
}

// Lists only markers still ahead, each with its time before the end. With the end at 60000, a
// marker at 30000 and a 10 ms period, the line is "name (00:05:00)".
std::vector<std::string> DudiAppBase::DemoMarkerLines() const
{
    std::vector<std::string> lines;
    for (const DemoMarker& marker : mDemoMarkers)
    {
        if (marker.update <= mUpdateCount)
            continue;
        const long long seconds =
            (long long)(mDemoEndUpdate - marker.update) * mUpdatePeriod / 1000;
        lines.push_back(StrFormat("%s (%02d:%02d:%02d)", marker.name.c_str(), int(seconds / 3600),
                                  int(seconds / 60 % 60), int(seconds % 60)));
    }
    return lines;
}

// The two levels toggle separately. With the music silenced and the effects on, one call brings
// the music back to its saved level and silences the effects.
void DudiAppBase::DemoToggleSound()
{
    // A level that is on is kept and silenced; a silenced one comes back.
    const auto toggle = [](double level, double& saved) -> double
    {
        if (level == 0.0)
            return saved;
        saved = level;
        return 0.0;
    };
    SetMusicLevel(toggle(GetMusicLevel(), mSavedMusicVolume));
    SetEffectsLevel(toggle(GetEffectsLevel(), mSavedSfxVolume));
}

} // namespace Dudi
