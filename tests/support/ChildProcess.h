// Another program run by a test: started with its own arguments and extra environment
// variables (which take the place of inherited ones of the same name; a bare name
// removes the inherited variable), its standard output and error sent to a file (or
// error to a file of its own), signalled and awaited.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

class ChildProcess
{
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::string& outputFile,
                 const std::vector<std::string>& extraEnvironment = {},
                 const std::string& errorFile = "");
    // Runs body in a copy of this process (a fork without a new program, so it starts at
    // once), its standard output and error sent to outputFile. The copy ends with body's
    // result without running the exit handlers of this process.
    ChildProcess(const std::function<int()>& body, const std::string& outputFile);
    // Kills the program when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return mPid > 0; }
    int Pid() const { return mPid; }
    // Asks the program to end, as a session does.
    void Terminate();
    // The exit code; -1 when it ended by a signal or was still running after timeoutMs.
    int Wait(int timeoutMs);

private:
    int mPid = -1;
    bool mDone = false;
    int mExitCode = -1;
};

} // namespace testing_support
