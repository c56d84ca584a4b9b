#include "platform/filecontents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace talmo::platform {

RegularFile::RegularFile(const std::string& path)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        return;
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<unsigned long long>(status.st_size) > maxModelFileSize) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<unsigned long long>(status.st_size);
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

long long RegularFile::read(char* into, std::size_t bytes)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(m_fd, into, bytes);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

namespace {

// Reads on into text from filled until text is full or the file ends: the new count, or
// nothing when a read fails.
std::optional<std::size_t> readOn(RegularFile& file, std::string& text, std::size_t filled)
{
    while (filled < text.size()) {
        const long long got = file.read(text.data() + filled, text.size() - filled);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

} // namespace

bool readWholeFile(const std::string& path, std::string& contents)
{
    RegularFile file(path);
    if (!file.isOpen())
        return false;
    // The size read up front gives one buffer and large reads; a file that grows meanwhile
    // is read on in chunks, up to the limit.
    constexpr std::size_t chunk = 1 << 20;
    contents.resize(static_cast<std::size_t>(file.size()) + 1);
    std::size_t filled = 0;
    for (;;) {
        const std::optional<std::size_t> read = readOn(file, contents, filled);
        if (!read || *read > maxModelFileSize) {
            contents.clear();
            return false;
        }
        filled = *read;
        if (filled < contents.size())
            break;
        contents.resize(contents.size() + chunk);
    }
    contents.resize(filled);
    return true;
}

bool readFileHead(const std::string& path, std::size_t bytes, std::string& head)
{
    head.clear();
    RegularFile file(path);
    if (!file.isOpen())
        return false;
    head.resize(bytes);
    const std::optional<std::size_t> read = readOn(file, head, 0);
    if (!read) {
        head.clear();
        return false;
    }
    head.resize(*read);
    return true;
}

} // namespace talmo::platform
