/*
 * Loads a project's model and diagrams into strings, either from the members of a zip archive or
 * from the files that an .argo file lists. Both ways draw on one allowance of bytes, which shrinks
 * with each model or diagram taken, so the limit holds for their sum. A name in modelName marks
 * that a model has been chosen; later candidates are then passed over, and an empty one at the end
 * means NoModel.
 */
#include "reader/xmi/argoproject.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/asciitext.h"
#include "platform/filecontents.h"
#include "reader/xmi/xmitagreader.h"

namespace talmo {

namespace {

bool endsWith(std::string_view name, std::string_view suffix)
{
    // The lengths are compared first, since the subtraction would wrap around for a name shorter
    // than the suffix.
    return name.size() >= suffix.size() && platform::equalsIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

// Closes the archive without writing anything back, which suits one opened for reading.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Unpacks a member, counting against what is left of the limit; false past it or on an error.
// The size the archive states is not trusted: the reading stops at the limit.
bool unpack(zip_t* archive, zip_uint64_t index, std::string& into, std::uint64_t& left, bool& tooLarge)
{
    const std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer, sizeof buffer);
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        // A chunk that does not fit is not appended. Using the allowance up exactly is allowed:
        // with 100 bytes left, a read of 100 leaves 0 and the next read of 0 ends the member
        // successfully.
        if (static_cast<std::uint64_t>(read) > left) {
            tooLarge = true;
            return false;
        }
        left -= static_cast<std::uint64_t>(read);
        into.append(buffer, static_cast<std::size_t>(read));
    }
}

} // namespace

bool ArgoProject::isProjectPath(const std::string& path)
{
    return endsWith(path, ".zargo") || endsWith(path, ".zuml") || endsWith(path, ".argo");
}

ArgoProject::Error ArgoProject::read(const std::string& path, std::uint64_t limit)
{
    *this = {};
    std::uint64_t left = limit;
    bool tooLarge = false;

    if (!endsWith(path, ".argo")) {
        archive = true;
        poseidon = endsWith(path, ".zuml");
        int error = 0;
        const std::unique_ptr<zip_t, ZipCloser> zip(zip_open(path.c_str(), ZIP_RDONLY, &error));
        // These three codes mean that the file itself could not be opened or read; any other
        // failure is reported as a file that is no archive.
        if (!zip)
            return error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT ? Unreadable : NotAnArchive;
        const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
        for (zip_int64_t i = 0; i < entries; ++i) {
            const char* name = zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0);
            if (!name)
                continue;
            const std::string_view member(name);
            poseidon = poseidon || endsWith(member, ".proj3");
            std::string* into = nullptr;
            // The first .xmi member is the model. Its name is stored before unpacking, so a
            // failure there ends the whole read.
            if (endsWith(member, ".xmi") && modelName.empty()) {
                modelName = member;
                into = &model;
            } else if (endsWith(member, ".pgml")) {
                // The reference stays good because the member is unpacked before the next diagram
                // is added.
                into = &diagrams.emplace_back();
            }
            if (into && !unpack(zip.get(), static_cast<zip_uint64_t>(i), *into, left, tooLarge))
                return tooLarge ? TooLarge : Unreadable;
        }
        return modelName.empty() ? NoModel : None;
    }

    // An unpacked project: the .argo names its members, which stand beside it.
    std::string argo;
    if (!platform::readWholeFile(path, argo))
        return Unreadable;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Takes the file's size off the allowance before loading it, so an oversized member is refused
    // unread. A false result with tooLarge unset means a member that is missing or unreadable.
    const auto member = [&](std::string_view name, std::string& into) {
        // Only the name's last part: a member is read from the project's folder, never elsewhere.
        const std::filesystem::path file = folder / std::filesystem::path(std::string(name)).filename();
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error)
            return false;
        if (size > left) {
            tooLarge = true;
            return false;
        }
        left -= size;
        return platform::readWholeFile(file.string(), into);
    };
    XmiTagReader reader(argo);
    XmiTag tag;
    // Any result other than a tag ends the loop, and what was gathered up to there counts.
    while (reader.next(tag) == XmiTagReader::TagRead) {
        if (tag.kind == XmiTag::End || tag.name != "member")
            continue;
        const std::string_view type = tag.attribute("type");
        const std::string_view name = tag.attribute("name");
        if (type == "xmi" && modelName.empty()) {
            if (!member(name, model)) {
                // A model file that cannot be read is passed over: modelName stays empty, so a
                // later xmi member can still serve.
                if (tooLarge)
                    return TooLarge;
                continue;
            }
            modelName = std::filesystem::path(std::string(name)).filename().string();
        } else if (type == "pgml") {
            // Read into a local first, so that a member that fails leaves no empty entry among the
            // diagrams.
            std::string diagram;
            if (member(name, diagram))
                diagrams.push_back(std::move(diagram));
            else if (tooLarge)
                return TooLarge;
        }
    }
    return modelName.empty() ? NoModel : None;
}

} // namespace talmo
