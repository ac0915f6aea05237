/*
 * Holds at most one read-only private mapping of a regular file. Open drops any previous one
 * first; Close, also run by the destructor, unmaps it and resets the view to null and zero.
 */
#include "MappedFile.h"

#include "FileOpen.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

MappedFile::~MappedFile()
{
    Close();
}

void MappedFile::Close()
{
    if (mData)
        munmap(const_cast<unsigned char*>(mData), mSize);
    mData = nullptr;
    mSize = 0;
}

bool MappedFile::Open(const std::string& path)
{
    Close();
    const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool mapped = false;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    {
        // mmap refuses a zero length, so an empty file succeeds with no mapping: Data() is null
        // and Size() is 0.
        if (st.st_size == 0)
            mapped = true;
        else
        {
            void* view = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (view != MAP_FAILED)
            {
                mData = static_cast<const unsigned char*>(view);
                mSize = size_t(st.st_size);
                mapped = true;
            }
        }
    }
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    return mapped;
}

} // namespace platform
