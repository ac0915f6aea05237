// One running copy of a program per user: the first copy holds a lock file in the
// user's runtime folder and listens on a local socket beside it; a later copy finds the
// lock taken and sends the first one a notification (two numbers) through the socket.
// Without a private runtime folder (see RuntimeFolder()) every copy runs.
#pragma once

#include <cstdint>
#include <string>

namespace platform
{

class SingleInstance
{
public:
    // lockName names the lock, channelName the notification socket; characters other
    // than letters, digits, '_', '-' and '.' become '_' so that both stay plain file
    // names inside RuntimeFolder().
    SingleInstance(const std::string& lockName, const std::string& channelName);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (no other copy runs); the first copy
    // then receives notifications. False when another process holds it. True, holding
    // nothing, when there is no runtime folder: the paths are then empty.
    bool Acquire();

    // Sends a notification to the copy that holds the lock, retrying for about a second
    // while that copy is still opening its socket; false when it cannot be reached.
    bool Notify(uint32_t wParam, uint32_t lParam);

    // The oldest notification waiting for the holder; never waits.
    bool TakeNotification(uint32_t& wParam, uint32_t& lParam);

    const std::string& LockPath() const { return mLockPath; }
    const std::string& ChannelPath() const { return mChannelPath; }

private:
    std::string mFolder;
    std::string mLockPath;
    std::string mChannelPath;
    int mLockFd = -1;
    int mSocketFd = -1;
};

} // namespace platform
