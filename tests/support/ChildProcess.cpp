/*
 * Starts and supervises a child process for tests. One constructor spawns a program with a
 * filtered copy of this process's environment and with its output redirected; the other forks and
 * runs a function. Both record the pid only on success. Terminate sends SIGTERM, Wait polls for
 * the exit without blocking, and the destructor kills and reaps any child whose end Wait has not
 * seen.
 */
#include "ChildProcess.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support
{

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& outputFile,
                           const std::vector<std::string>& extraEnvironment,
                           const std::string& errorFile)
{
    // The pointers refer to strings owned by arguments, which live through the spawn call; the
    // list ends with the null entry that posix_spawn needs.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // An extra variable takes the place of one of the same name: a program reads the
    // first it finds.
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
    {
        const std::string inherited(*variable);
        // name keeps the '=', so PATH=/bin gives PATH=. An extra PATH=/x matches it by prefix, and
        // a bare PATH matches because PATH plus '=' equals the name, which removes the variable.
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || extra.compare(0, name.size(), name) == 0 || extra + "=" == name;
        if (!replaced)
            envp.push_back(*variable);
    }
    for (const std::string& variable : extraEnvironment)
    {
        // Bare names only remove a variable; they are never passed on to the child.
        if (variable.find('=') != std::string::npos)
            envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (errorFile.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // argv[0] is used as a path and is not searched for in PATH. On failure mPid stays -1, and
    // Started reports false.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        mPid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::ChildProcess(const std::function<int()>& body, const std::string& outputFile)
{
    // O_CLOEXEC keeps this descriptor out of any program exec'd later; the dup2 copies made in the
    // child do not carry that flag.
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0)
        return;
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(output, 1);
        dup2(output, 2);
        // _exit skips this process's exit handlers and stdio flushing in the copy.
        _exit(body());
    }
    // The parent has no further use for the file once the child holds its own copies of it.
    close(output);
    if (pid > 0)
        mPid = pid;
}

ChildProcess::~ChildProcess()
{
    if (mPid > 0 && !mDone)
    {
        kill(mPid, SIGKILL);
        // Reaping after SIGKILL leaves no zombie behind.
        waitpid(mPid, nullptr, 0);
    }
}

void ChildProcess::Terminate()
{
    if (mPid > 0 && !mDone)
        kill(mPid, SIGTERM);
}

int ChildProcess::Wait(int timeoutMs)
{
    // Polls every 10 ms, so timeoutMs is effectively rounded to tens of milliseconds; a timeout of
    // 0 still checks once.
    for (int waited = 0; mPid > 0 && !mDone && waited <= timeoutMs; waited += 10)
    {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid)
        {
            mDone = true;
            // A child ended by a signal reports -1, the same value as a timeout.
            mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        timespec pause{0, 10L * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return mDone ? mExitCode : -1;
}

} // namespace testing_support
