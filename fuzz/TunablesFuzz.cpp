// Any bytes as a source file of tuned constants, re-read as the debug key re-reads the
// sources: this file's constants claim to come from "tuned.cpp" below a source root of
// the process's own, where each input is written. The constants are used again after
// each re-reading, and the boxes that report on it are kept quiet.
#include "core/ModVal.h"
#include "platform/system/MessageBoxes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/TunableConstants.h"

namespace
{

class QuietBoxes : public platform::MessageBoxes
{
public:
    using MessageBoxes::Show;
    int Show(const std::string&, const std::string&, int, const platform::Window*) override
    {
        return 1;
    }
};

// clang-format off
#line 1 "tuned.cpp"
int Depth() { return M(40); }
double Scale() { return M(1.5); }
const char* Name() { return M2("reef"); }
int Speed() { return M(0x10); }
// clang-format on

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string root = []
    {
        static QuietBoxes boxes;
        platform::SetMessageBoxes(&boxes);
        std::string folder = (std::filesystem::temp_directory_path() / "fuzz-tuned-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr)
            std::abort();
        Dudi::ModVal::SetSourceRoot(folder);
        // Used constants register their file; the re-reading reads only those.
        Depth();
        Scale();
        Name();
        Speed();
        return folder;
    }();
    std::ofstream(root + "/tuned.cpp", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Dudi::ModVal::ReparseChangedFiles();
    volatile double kept = double(Depth()) + Scale() + double(std::strlen(Name())) + Speed();
    (void)kept;
    return 0;
}
