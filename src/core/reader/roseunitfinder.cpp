/*
 * Turns the file name written in a unit stub into a regular file that exists on this machine. A
 * look-up first expands the name's symbols and tests the resulting path; when that gives no
 * regular file, the bare file name is looked up in an index of the model's folder. The index is
 * built on the first look-up that needs it and then kept as it is, so files added later are not
 * seen through it. File system errors are taken as "not there" and do not end the look-up.
 */
#include "reader/roseunitfinder.h"
#include "platform/asciitext.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <system_error>
#include <utility>
#include <vector>

namespace talmo {

namespace {

// Compares plain ASCII ranges, so the locale has no say in where a symbol's name ends.
bool isSymbolCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isRegularFile(const std::filesystem::path& path)
{
    // The overload with an error code does not throw: a path that is missing or cannot be examined
    // gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The last part of a path written with either separator.
std::string_view baseName(std::string_view fileName)
{
    // A name that ends in a separator gives an empty part, which find() answers with nothing
    // before it builds the index.
    const std::size_t slash = fileName.find_last_of("\\/");
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

} // namespace

RoseUnitFinder::RoseUnitFinder(std::filesystem::path modelFolder, Environment environment)
    : m_modelFolder(std::move(modelFolder)), m_environment(std::move(environment))
{
}

std::optional<std::string> RoseUnitFinder::processEnvironment(const std::string& name)
{
    // A variable that is set but empty gives an empty string, not nothing, so expand() goes on
    // with it.
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::filesystem::path> RoseUnitFinder::expand(std::string_view fileName,
                                                            const std::filesystem::path& namingFolder) const
{
    // $CURDIR gives the folder whole, so that a relative result is not taken from it twice.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(namingFolder, error);
    if (error)
        folder = namingFolder;
    std::string expanded;
    for (std::size_t i = 0; i < fileName.size();) {
        const char c = fileName[i];
        if (c == '\\') {
            expanded += '/';
            ++i;
            continue;
        }
        // A '$' at the end of the name, or before a character no symbol can hold, stands for
        // itself.
        if (c != '$' || i + 1 >= fileName.size() || !isSymbolCharacter(fileName[i + 1])) {
            expanded += c;
            ++i;
            continue;
        }
        // The symbol is the longest run of symbol characters: in "$CURDIR\..\a.cat" it ends before
        // the backslash. With the folder /m/model the whole becomes "/m/model/../a.cat", which is
        // normalized to "/m/a.cat".
        std::size_t end = i + 1;
        while (end < fileName.size() && isSymbolCharacter(fileName[end]))
            ++end;
        const std::string symbol(fileName.substr(i + 1, end - i - 1));
        if (platform::asciiLowered(symbol) == "curdir") {
            expanded += folder.string();
        } else {
            const std::optional<std::string> value = m_environment ? m_environment(symbol) : std::nullopt;
            // One unset symbol makes the whole path useless; find() then goes by the file name
            // alone.
            if (!value)
                return std::nullopt;
            expanded += *value;
        }
        // Goes on after the symbol in fileName, so an inserted value is not searched for symbols
        // itself.
        i = end;
    }
    std::filesystem::path path(expanded);
    if (path.is_relative())
        path = folder / path;
    return path.lexically_normal();
}

std::optional<std::filesystem::path> RoseUnitFinder::find(std::string_view fileName,
                                                          const std::filesystem::path& namingFolder)
{
    if (const std::optional<std::filesystem::path> path = expand(fileName, namingFolder); path && isRegularFile(*path))
        return path;
    const std::string_view name = baseName(fileName);
    if (name.empty())
        return std::nullopt;
    indexModelFolder();
    const auto found = m_byName.find(platform::asciiLowered(std::string(name)));
    if (found == m_byName.end())
        return std::nullopt;
    return found->second;
}

void RoseUnitFinder::indexModelFolder()
{
    if (m_indexed)
        return;
    // Set before the scan, so that a scan cut short by an error or the limit is not repeated at
    // each look-up.
    m_indexed = true;
    // Breadth first, each folder's entries in name order, so that the nearest file of a name
    // wins and the choice does not depend on the order the file system lists them in.
    std::deque<std::pair<std::filesystem::path, int>> folders{{m_modelFolder.empty() ? "." : m_modelFolder, 0}};
    // Counts the entries of all folders together, subfolders included.
    std::size_t entries = 0;
    while (!folders.empty() && entries < searchEntryLimit) {
        // The pair is moved into a local before the pop, which destroys the front element.
        auto [folder, depth] = std::move(folders.front());
        folders.pop_front();
        std::vector<std::filesystem::directory_entry> listed;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                    error);
             !error && it != std::filesystem::directory_iterator() && entries < searchEntryLimit;
             it.increment(error), ++entries)
            listed.push_back(*it);
        std::sort(listed.begin(), listed.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const std::filesystem::directory_entry& entry : listed) {
            std::error_code kindError;
            // Linked folders are not followed: they may lead back up the tree.
            if (entry.is_directory(kindError) && !entry.is_symlink(kindError)) {
                // The model's folder has depth 0, so with a searchDepth of 3 a folder at depth 3
                // is still listed but its subfolders are not queued.
                if (depth < searchDepth)
                    folders.emplace_back(entry.path(), depth + 1);
            } else if (entry.is_regular_file(kindError)) {
                // Keeps the entry already there, which the order of the walk makes the nearest
                // one.
                m_byName.try_emplace(platform::asciiLowered(entry.path().filename().string()), entry.path());
            }
        }
    }
}

} // namespace talmo
