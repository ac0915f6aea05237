// For fuzz targets whose readers take a file name: the input written to a file of the
// process's own in the temporary folder, removed again when the input has been read
// (libFuzzer ends the process without running static destructors).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fuzzing
{

class InputFile
{
public:
    // The file's name is the prefix, a random number drawn once per process and the
    // extension.
    InputFile(const std::string& prefix, const std::string& extension, const uint8_t* data,
              size_t size)
    {
        static const std::string number = std::to_string(std::random_device()());
        mPath = (std::filesystem::temp_directory_path() / (prefix + number + extension)).string();
        std::ofstream out(mPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    ~InputFile()
    {
        std::error_code ignored;
        std::filesystem::remove(mPath, ignored);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace fuzzing
