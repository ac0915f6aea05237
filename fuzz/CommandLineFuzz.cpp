// Any bytes as the program's command line: the arguments after the program name are
// split into options, and each option the program knows is applied (all but "-crash",
// which starts the crash reporter in place of the program). The options a split gives
// never hold the quotes and equals signs that delimit them.
#include "app/DudiAppBase.h"
#include "platform/system/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{

class OptionTaker : public Dudi::DudiAppBase
{
public:
    void ApplyCommandLineOption(const std::string& name, const std::string& value) override
    {
        static const std::set<std::string> applied = {"-play",       "-record",     "-recnum",
                                                      "-playnum",    "-demofile",   "-screensaver",
                                                      "-changedir",  "-nosound"};
        if (name.empty() || name.find_first_of("\"=") != std::string::npos ||
            value.find_first_of("\"=") != std::string::npos)
            std::abort();
        if (applied.count(name) != 0)
            DudiAppBase::ApplyCommandLineOption(name, value);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Numbered demos are looked for in a data folder of the process's own.
    static OptionTaker* const app = []
    {
        platform::SetDebugSink([](const std::string&) {});
        std::string root = (std::filesystem::temp_directory_path() / "fuzz-command-XXXXXX").string();
        if (mkdtemp(root.data()) == nullptr || setenv("XDG_DATA_HOME", root.c_str(), 1) != 0)
            std::abort();
        return new OptionTaker;
    }();
    const std::string commandLine(reinterpret_cast<const char*>(data), size);
    app->SplitCommandLine(OptionTaker::CommandLineArguments(commandLine));
    return 0;
}
