#include "platform/filecontents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace talmo::platform {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

} // namespace

bool readWholeFile(const std::string& path, std::string& contents)
{
    // Without blocking: a pipe put where the file was would hold the window for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0)
        return false;
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<unsigned long long>(status.st_size) > maxModelFileSize)
        return false;
    // The size read up front gives one buffer and large reads; a file that grows meanwhile
    // is read on in chunks, up to the limit.
    constexpr std::size_t chunk = 1 << 20;
    const std::size_t expected = static_cast<std::size_t>(status.st_size);
    contents.resize(expected + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > maxModelFileSize) {
                contents.clear();
                return false;
            }
            contents.resize(contents.size() + chunk);
        }
        const ssize_t got = ::read(file.fd, contents.data() + filled, contents.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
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

} // namespace talmo::platform
