#include "platform/filecontents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
        if (filled == contents.size()) {
            if (filled > maxModelFileSize) {
                contents.clear();
                return false;
            }
            contents.resize(contents.size() + chunk);
        }
        const long long got = file.read(contents.data() + filled, contents.size() - filled);
        if (got < 0) {
            contents.clear();
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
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
    std::size_t filled = 0;
    while (filled < bytes) {
        const long long got = file.read(head.data() + filled, bytes - filled);
        if (got < 0) {
            head.clear();
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    head.resize(filled);
    return true;
}

} // namespace talmo::platform
