// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

namespace testing_support
{

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& Path() const { return mPath; }
    // Writes a file below the folder (creating its parents) and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string mPath;
};

} // namespace testing_support
