/*
 * Maps each part name to a writer that fills the output tree and records every file it makes. The
 * writers copy and convert the committed data files, write the two resource manifests and the
 * particle files, paint the images, and encode the synthesised sounds and music. Each writer stops
 * at its first failure, leaving the reason in error and the files finished so far in written. The
 * data part visits its sources in sorted order, so its output and its list come out the same on
 * every run. Utf8ToUtf16File is the converter that the data part applies to the texts.
 */
#include "Generator.h"

#include "Art.h"
#include "Audio.h"
#include "Music.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace datagen
{

namespace fs = std::filesystem;

namespace
{

// Creates the folders of a file below root; false with the reason in error.
bool PrepareFolder(const std::string& root, const std::string& relative, std::string& error)
{
    // Creating folders that already exist is not an error, so every file of a part can call this
    // before it is written.
    std::error_code code;
    fs::create_directories(fs::path(root) / fs::path(relative).parent_path(), code);
    if (code)
        error = "cannot create the folder of " + relative + ": " + code.message();
    return !code;
}

bool WriteBytes(const std::string& path, const std::string& bytes, std::string& error)
{
    // trunc replaces any earlier file of that name. A failed open or a failed write leaves the
    // stream failed, and the check below reports it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file)
        error = "cannot write " + path;
    return bool(file);
}

bool ReadBytes(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Only the input stream's state is checked. A file that cannot be opened leaves that stream
    // failed.
    text << file.rdbuf();
    if (!file)
    {
        error = "cannot read " + path;
        return false;
    }
    bytes = text.str();
    return true;
}

using Writer = bool (*)(const std::string&, const std::string&, std::vector<std::string>&,
                        std::string&);

bool Images(const std::string& source, const std::string& root, std::vector<std::string>& written,
            std::string& error)
{
    // Each image gets a fresh canvas of its own size, and its painter draws into it. The context's
    // status is checked once, after painting, because cairo records the first error on the context
    // instead of stopping the drawing calls.
    for (const ImageSpec& spec : ImageInventory(source))
    {
        const std::string file = ImageFile(spec);
        if (!PrepareFolder(root, file, error))
            return false;
        Canvas canvas(spec.width, spec.height);
        spec.paint(canvas.cr(), spec.width, spec.height);
        if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
        {
            error = file + ": " + cairo_status_to_string(cairo_status(canvas.cr()));
            return false;
        }
        if (!WritePng(canvas.surface(), root + "/" + file, error))
            return false;
        written.push_back(file);
    }
    return true;
}

bool Sounds(const std::string&, const std::string& root, std::vector<std::string>& written,
            std::string& error)
{
    for (const SoundSpec& spec : SoundInventory())
    {
        // The sound inventory's paths carry no extension; the file on disk adds .ogg.
        const std::string file = spec.path + ".ogg";
        if (!PrepareFolder(root, file, error) ||
            !WriteOggVorbis(root + "/" + file, spec.synth(), 1, 0.4f, error))
            return false;
        written.push_back(file);
    }
    return true;
}

bool MusicPart(const std::string&, const std::string& root, std::vector<std::string>& written,
               std::string& error)
{
    for (const MusicSpec& spec : MusicInventory())
    {
        // Music paths are used as they stand, with nothing appended.
        if (!PrepareFolder(root, spec.path, error) ||
            !WriteOggVorbis(root + "/" + spec.path, RenderMusic(spec), 2, 0.2f, error))
            return false;
        written.push_back(spec.path);
    }
    return true;
}

bool ParticlesPart(const std::string&, const std::string& root, std::vector<std::string>& written,
                   std::string& error)
{
    for (const auto& [file, description] : ParticleInventory())
    {
        if (!PrepareFolder(root, file, error) ||
            !Dudi::WriteParticleFile(root + "/" + file, description, error))
            return false;
        written.push_back(file);
    }
    return true;
}

bool Manifests(const std::string& source, const std::string& root,
               std::vector<std::string>& written, std::string& error)
{
    // One manifest per group. ManifestText builds each whole text from the inventories.
    const std::pair<const char*, Group> manifests[] = {
        {"data/resourcemanifest/menu.xml", Group::Menu},
        {"data/resourcemanifest/game.xml", Group::Game}};
    for (const auto& [file, group] : manifests)
    {
        if (!PrepareFolder(root, file, error) ||
            !WriteBytes(root + "/" + file, ManifestText(group, source), error))
            return false;
        written.push_back(file);
    }
    return true;
}

// The committed data files: XML copied as they are, texts converted to UTF-16.
bool DataFiles(const std::string& source, const std::string& root,
               std::vector<std::string>& written, std::string& error)
{
    // A data folder left as a link to the sources by an older build would make the
    // copies overwrite the sources: replace it with a folder of its own.
    const fs::path data = fs::path(root) / "data";
    std::error_code code;
    // remove on a link deletes the link itself, not the folder it points to. Errors here are not
    // checked.
    if (fs::is_symlink(data, code))
        fs::remove(data, code);

    std::vector<fs::path> files;
    // The error-code overloads keep a missing or unreadable folder from throwing. The loop stops
    // at the first error, which is reported below.
    for (auto it = fs::recursive_directory_iterator(source, code); !code && it != fs::end(it);
         it.increment(code))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (code)
    {
        error = "cannot list " + source + ": " + code.message();
        return false;
    }
    // Directory iteration order is unspecified; sorting fixes both the order of the copies and the
    // order of written.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files)
    {
        const std::string relative = fs::relative(path, source).generic_string();
        std::string bytes;
        if (!ReadBytes(path.string(), bytes, error))
            return false;
        std::string target;
        // Texts under texts/ are flattened and converted to UTF-16: texts/en/menu.txt would become
        // data/menu.txt. XML files keep their relative path under data/.
        if (relative.rfind("texts/", 0) == 0 && path.extension() == ".txt")
        {
            target = "data/" + path.filename().string();
            std::string converted;
            if (!Utf8ToUtf16File(bytes, converted))
            {
                error = relative + " is not UTF-8 text";
                return false;
            }
            bytes = std::move(converted);
        }
        else if (path.extension() == ".xml")
            target = "data/" + relative;
        else
            continue; // notes for people, such as the README
        if (!PrepareFolder(root, target, error) || !WriteBytes(root + "/" + target, bytes, error))
            return false;
        written.push_back(target);
    }
    return true;
}

const std::vector<std::pair<std::string, Writer>>& Parts()
{
    static const std::vector<std::pair<std::string, Writer>> parts = {
        {"data", DataFiles}, {"manifests", Manifests}, {"particles", ParticlesPart},
        {"images", Images},  {"sounds", Sounds},       {"music", MusicPart},
    };
    return parts;
}

} // namespace

// Built once from Parts, so the names follow the same order as the writers.
const std::vector<std::string>& PartNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list;
        for (const auto& part : Parts())
            list.push_back(part.first);
        return list;
    }();
    return names;
}

bool GeneratePart(const std::string& part, const std::string& sourceFolder, const std::string& root,
                  std::vector<std::string>& written, std::string& error)
{
    // A linear search over the short list; an unknown name falls through to the error.
    for (const auto& [name, writer] : Parts())
        if (name == part)
            return writer(sourceFolder, root, written, error);
    error = "no part named " + part;
    return false;
}

bool Utf8ToUtf16File(const std::string& text, std::string& bytes)
{
    // Starts with the byte-order mark FF FE. unit then pushes each 16-bit value low byte first.
    bytes = "\xFF\xFE";
    auto unit = [&](uint32_t u)
    {
        bytes.push_back(char(u & 0xFF));
        bytes.push_back(char(u >> 8));
    };
    // Decodes one sequence at a time. The lead byte gives the count of continuation bytes and its
    // own payload bits, and each continuation byte adds six more bits. For é, C3 A9 gives 0x03 <<
    // 6 | 0x29 = 0xE9.
    for (size_t i = 0; i < text.size();)
    {
        const auto c = uint8_t(text[i]);
        uint32_t code;
        size_t extra;
        if (c < 0x80)
            code = c, extra = 0;
        else if ((c & 0xE0) == 0xC0)
            code = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            code = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            code = c & 0x07, extra = 3;
        else
            return false;
        // Rejects a sequence cut off by the end of the text. A lead byte with one extra byte may
        // stand no later than the second-to-last position.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        i += extra + 1;
        // A CR is dropped and every LF is written as CR LF. LF input and CR LF input both come out
        // as CR LF, and a lone CR disappears.
        if (code == '\r')
            continue; // line ends are written as CR LF below
        if (code == '\n')
            unit('\r');
        // Above the 16-bit range a surrogate pair is written. For U+1F600, 0xF600 splits into D83D
        // and DE00.
        if (code >= 0x10000)
        {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        }
        else
            unit(code);
    }
    return true;
}

} // namespace datagen
