/*
 * Packs a folder into one archive file. Collect walks the folder recursively and records each
 * file's disk path, '\'-separated archive name, size and write time. WritePakArchive sorts these
 * by name, and WriteArchive writes a scrambled entry table followed by each file's scrambled bytes
 * in the same order. The work goes to a ".part" file that is renamed over the target only after it
 * is fully written and closed, and is removed on any failure.
 */
#include "PakWriter.h"

#include "core/PakFormat.h"
#include "platform/files/FileFind.h"
#include "platform/files/FileOpen.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace Dudi
{

namespace
{
struct PackedFile
{
    std::string path; // on disk
    std::string name; // in the archive
    // The size is taken when the folder is listed. CopyScrambled later requires the file to still
    // have exactly this many bytes.
    uint64_t size;
    uint64_t fileTime;
};

using Stream = std::unique_ptr<FILE, int (*)(FILE*)>;

// Adds the files below folder (ending in '/'); prefix is the archive name of folder.
bool Collect(const std::string& folder, const std::string& prefix,
             const std::filesystem::path& archive, std::vector<PackedFile>& files,
             std::string& error)
{
    // Subfolders recurse with their own '/'-ended path and a '\'-joined prefix. The first failure
    // anywhere aborts the whole walk with its error.
    for (const platform::FoundFile& found : platform::FindFiles(folder + "*"))
    {
        const std::string name = prefix + found.name;
        // Names longer than an entry can hold also stop endless descents through
        // symbolic links that loop.
        if (name.size() > PakFormat::kMaxNameLength)
        {
            error = "name longer than 255 bytes: " + name;
            return false;
        }
        const std::string path = folder + found.name;
        if (found.folder)
        {
            if (!Collect(path + "/", name + "\\", archive, files, error))
                return false;
            continue;
        }
        std::error_code ignored;
        // This skips the archive being written if it lies inside the folder. When the comparison
        // fails, for example because the archive does not exist yet, the file is packed.
        if (std::filesystem::equivalent(path, archive, ignored))
            continue;
        files.push_back({path, name, found.size, found.writeTime});
    }
    return true;
}

// The bytes are taken by value, so the scrambling changes only this copy and never the caller's
// table or chunk.
bool WriteScrambled(FILE* out, std::string bytes)
{
    PakFormat::Scramble(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

bool CopyScrambled(FILE* out, const PackedFile& file, std::string& error)
{
    Stream in(platform::OpenFile(file.path, "rb"), &std::fclose);
    if (!in)
    {
        error = "cannot read " + file.path;
        return false;
    }
    std::string chunk(65536, '\0');
    uint64_t copied = 0;
    size_t count;
    // Reading stops once more bytes arrive than were listed, or on a write failure. Either way,
    // the check after the loop then reports the mismatch.
    while ((count = std::fread(chunk.data(), 1, chunk.size(), in.get())) > 0)
    {
        copied += count;
        if (copied > file.size || !WriteScrambled(out, chunk.substr(0, count)))
            break;
    }
    if (std::ferror(in.get()) || copied != file.size)
    {
        error = "cannot read " + file.path + " completely (did it change while packing?)";
        return false;
    }
    return true;
}

bool WriteArchive(const std::string& path, const std::vector<PackedFile>& files, std::string& error)
{
    std::string table;
    PakFormat::AppendU32(table, PakFormat::kMagic);
    PakFormat::AppendU32(table, PakFormat::kVersion);
    uint64_t dataSize = 0;
    for (const PackedFile& file : files)
    {
        // Each entry is a zero byte, a single name-length byte, the name, the size capped to 32
        // bits and the 64-bit file time. Collect's length limit keeps the length in one byte.
        table += '\0';
        table += char(file.name.size());
        table += file.name;
        PakFormat::AppendU32(table, uint32_t(std::min<uint64_t>(file.size, UINT32_MAX)));
        PakFormat::AppendU64(table, file.fileTime);
        dataSize += file.size;
    }
    table += char(PakFormat::kEndOfTable);
    // The limit counts the table plus all file contents. It is checked before the output file is
    // created, so nothing is opened for an oversized archive.
    if (table.size() + dataSize > uint64_t(INT32_MAX))
    {
        error = "the archive would be larger than 2 GiB";
        return false;
    }

    Stream out(platform::OpenFile(path, "wb"), &std::fclose);
    if (!out)
    {
        error = "cannot create " + path;
        return false;
    }
    if (!WriteScrambled(out.get(), table))
    {
        error = "cannot write " + path;
        return false;
    }
    for (const PackedFile& file : files)
        if (!CopyScrambled(out.get(), file, error))
            return false;
    // release hands the stream over, so the deleter does not close it a second time. Checking
    // fclose's result catches buffered writes that fail only on close.
    if (std::fclose(out.release()) != 0)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace

bool WritePakArchive(const std::string& folder, const std::string& archivePath, std::string& error)
{
    std::string root = platform::ResolvePath(folder);
    // A trailing '/' is added so Collect can append names directly.
    if (root.empty() || root.back() != '/')
        root += '/';
    std::error_code failure;
    if (!std::filesystem::is_directory(root, failure))
    {
        error = "not a folder: " + folder;
        return false;
    }
    const std::string archive = platform::ResolvePath(archivePath);
    std::vector<PackedFile> files;
    if (!Collect(root, "", archive, files, error))
        return false;
    // Sorting by std::string comparison gives the byte-wise, case-sensitive entry order. It also
    // makes the table independent of the order the folder listing returns.
    std::sort(files.begin(), files.end(),
              [](const PackedFile& a, const PackedFile& b) { return a.name < b.name; });

    const std::string partial = archive + ".part";
    if (!WriteArchive(partial, files, error))
    {
        std::filesystem::remove(partial, failure);
        return false;
    }
    // The rename reports its failure through the same error_code that is checked next.
    std::filesystem::rename(partial, archive, failure);
    if (failure)
    {
        error = "cannot replace " + archivePath + ": " + failure.message();
        std::filesystem::remove(partial, failure);
        return false;
    }
    return true;
}

} // namespace Dudi
