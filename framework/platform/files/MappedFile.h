// A whole file mapped read-only into memory. Archives are read straight from such a
// view instead of being loaded, so only the pages actually read are brought in.
#pragma once

#include <cstddef>
#include <string>

namespace platform
{

class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the file (path resolved as ResolvePath does); false when it cannot be opened
    // or mapped. An empty file maps to an empty view. A mapping already held is dropped.
    bool Open(const std::string& path);

    const unsigned char* Data() const { return mData; }
    size_t Size() const { return mSize; }

private:
    void Close();

    const unsigned char* mData = nullptr;
    size_t mSize = 0;
};

} // namespace platform
