// The built program started with XDG_RUNTIME_DIR unset, as from `su`, `ssh -X` or an X
// session without a login manager: its single-copy lock and socket live in a folder of
// the user's own in the temporary folder. What another user leaves in the temporary
// folder never keeps the game from starting, and a second copy of the same user still
// hands over to the first.
#include "E2eSupport.h"

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace
{

using e2e::Slurp;
using testing_support::ChildProcess;

const std::string kLockName = "Azure_shoal_bazaarMutex.lock";
const std::string kSocketName = "NotifyAzure_shoal_bazaar.sock";

// An account that is not the test's (root alone can give a file away).
constexpr uid_t kOtherUser = 65534;

// A lock file open to every user and held, as another user's running copy would hold it.
class HeldLock
{
public:
    explicit HeldLock(const std::filesystem::path& path)
        : mFd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
        mHeld = mFd >= 0 && fchmod(mFd, 0666) == 0 && flock(mFd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock()
    {
        if (mFd >= 0)
            close(mFd);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool Held() const { return mHeld; }

private:
    int mFd;
    bool mHeld = false;
};

// The game run as a player starts it outside a login session, its temporary folder the
// test's own.
class GameOutsideASession
{
public:
    GameOutsideASession()
    {
        std::filesystem::permissions(tmp.Path(), std::filesystem::perms::all |
                                                     std::filesystem::perms::sticky_bit);
    }

    std::vector<std::string> Environment() const
    {
        return {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR",
                "TMPDIR=" + tmp.Path()};
    }

    // The user's own folder in the temporary folder.
    std::filesystem::path OwnFolder() const
    {
        return tmp.Path() + "dudi-runtime-" + std::to_string(getuid());
    }

    // Waits until the game's main menu is up or the game has ended.
    static bool RunsToTheMainMenu(ChildProcess& game, const std::string& output)
    {
        e2e::WithinAMinute(
            [&]
            {
                return Slurp(output).find("Main menu after ") != std::string::npos ||
                       game.Wait(0) >= 0;
            });
        return Slurp(output).find("Main menu after ") != std::string::npos;
    }

    // The temporary folder, which holds what the test writes too.
    testing_support::TempFolder tmp;
};

enum class Trap
{
    LockOfTheFixedName,  // a held lock of the game's name directly in the temporary folder
    LinkInPlaceOfFolder, // a link to a folder that holds a held lock
    FolderOpenToOthers,  // the user's own folder open to every user, with a held lock
    FolderOfAnotherUser, // a folder of another user's, with a held lock
};

struct TrapCase
{
    const char* name;
    Trap trap;
};

std::ostream& operator<<(std::ostream& out, const TrapCase& c)
{
    return out << c.name;
}

class TrapTest : public testing::TestWithParam<TrapCase>
{
protected:
    // The folder that holds the trap's lock.
    std::filesystem::path TrapFolder() const
    {
        switch (GetParam().trap)
        {
        case Trap::LockOfTheFixedName:
            return game.tmp.Path();
        case Trap::LinkInPlaceOfFolder:
            return game.tmp.Path() + "elsewhere";
        default:
            return game.OwnFolder();
        }
    }

    GameOutsideASession game;
};

TEST_P(TrapTest, WhatAnotherUserLeavesInTheTemporaryFolderDoesNotStopTheGame)
{
    const Trap trap = GetParam().trap;
    if (trap == Trap::FolderOfAnotherUser && geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const std::filesystem::path folder = TrapFolder();
    if (trap != Trap::LockOfTheFixedName)
    {
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        ASSERT_EQ(chmod(folder.c_str(), trap == Trap::FolderOpenToOthers ? 0777 : 0700), 0);
    }
    if (trap == Trap::LinkInPlaceOfFolder)
        std::filesystem::create_directory_symlink(folder, game.OwnFolder());
    const HeldLock lock(folder / kLockName);
    ASSERT_TRUE(lock.Held());
    if (trap == Trap::FolderOfAnotherUser)
    {
        for (const std::filesystem::path& path : {folder, folder / kLockName})
            ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
    }

    const std::string output = game.tmp.Path() + "output.txt";
    ChildProcess copy({GAME_PROGRAM}, output, game.Environment());
    ASSERT_TRUE(copy.Started());
    ASSERT_TRUE(GameOutsideASession::RunsToTheMainMenu(copy, output))
        << "ended with " << copy.Wait(0) << "\n"
        << Slurp(output);
    copy.Terminate();
    EXPECT_EQ(copy.Wait(10000), 0) << Slurp(output);
    // The game kept nothing of its own beside another user's lock.
    EXPECT_FALSE(std::filesystem::exists(folder / kSocketName));
}

INSTANTIATE_TEST_SUITE_P(
    Traps, TrapTest,
    testing::Values(TrapCase{"LockOfTheFixedName", Trap::LockOfTheFixedName},
                    TrapCase{"LinkInPlaceOfFolder", Trap::LinkInPlaceOfFolder},
                    TrapCase{"FolderOpenToOthers", Trap::FolderOpenToOthers},
                    TrapCase{"FolderOfAnotherUser", Trap::FolderOfAnotherUser}),
    [](const testing::TestParamInfo<TrapCase>& info) { return info.param.name; });

TEST(SingleCopy, ASecondCopyOfTheSameUserHandsOverToTheFirst)
{
    GameOutsideASession game;
    const std::filesystem::path socket = game.OwnFolder() / kSocketName;
    ASSERT_LT(socket.native().size(), sizeof(sockaddr_un::sun_path))
        << "too long for a socket: " << socket;
    const std::string firstOutput = game.tmp.Path() + "first.txt";
    ChildProcess first({GAME_PROGRAM}, firstOutput, game.Environment());
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(GameOutsideASession::RunsToTheMainMenu(first, firstOutput)) << Slurp(firstOutput);
    // The first copy keeps its lock and socket in the user's own folder.
    for (const std::filesystem::path& path : {game.OwnFolder() / kLockName, socket})
        EXPECT_TRUE(std::filesystem::exists(path)) << path;

    const std::string secondOutput = game.tmp.Path() + "second.txt";
    ChildProcess second({GAME_PROGRAM}, secondOutput, game.Environment());
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Wait(60000), 0) << Slurp(secondOutput);
    EXPECT_EQ(Slurp(secondOutput).find("Main menu after "), std::string::npos);
    EXPECT_EQ(first.Wait(0), -1) << "the first copy runs on";

    first.Terminate();
    EXPECT_EQ(first.Wait(10000), 0) << Slurp(firstOutput);
}

} // namespace
