// A fresh directory under the system temp directory, removed with its contents at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace talmo::test {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmo-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string. When it
        // fails, the path stays empty.
        if (char* made = mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends as they are; a file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& content)
{
    // The temporary stream closes at the end of the statement, so the content can be read back at
    // once.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace talmo::test
