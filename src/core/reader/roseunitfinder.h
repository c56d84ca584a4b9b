// Where the controlled units of a Rose model are on this machine: the file_name of a unit
// stub, written on Windows with Rose's virtual path map, resolved to a file, and when it does
// not resolve, looked up by its file name beside the model.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace talmo {

class RoseUnitFinder {
public:
    // The value of a path map symbol ("VABASE_PLUGINS_PATH"), or nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;

    // How deep below the model's folder the look-up by file name goes, and how many entries
    // it reads at most, so that a model kept in a large folder tree still opens quickly.
    static constexpr int searchDepth = 3;
    static constexpr std::size_t searchEntryLimit = 20000;

    explicit RoseUnitFinder(std::filesystem::path modelFolder, Environment environment = processEnvironment);

    // The unit file that fileName names, written in a file that lies in namingFolder; nothing
    // when it cannot be found. Only regular files are given.
    std::optional<std::filesystem::path> find(std::string_view fileName, const std::filesystem::path& namingFolder);

    // fileName with either slash separating, $CURDIR (in any letter case) as namingFolder and
    // any other $NAME taken from the environment; a relative result is taken from
    // namingFolder. Nothing when a symbol is not set.
    std::optional<std::filesystem::path> expand(std::string_view fileName,
                                                const std::filesystem::path& namingFolder) const;

    // The process environment.
    static std::optional<std::string> processEnvironment(const std::string& name);

private:
    void indexModelFolder();

    std::filesystem::path m_modelFolder;
    Environment m_environment;
    bool m_indexed = false;
    // Regular files by their name in lower case: the first found, folders nearer the model first.
    std::unordered_map<std::string, std::filesystem::path> m_byName;
};

} // namespace talmo
