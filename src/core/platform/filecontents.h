// Reading model files: whole into memory, as the readers do before they decode them, or
// their first bytes, as the format is told from.
#pragma once

#include <cstddef>
#include <string>

namespace talmo::platform {

// The largest model or unit file read: real models are tens of megabytes.
constexpr unsigned long long maxModelFileSize = 2ULL << 30; // 2 GiB

// A model file opened for reading: only a regular file of at most maxModelFileSize, opened
// without blocking and looked at after the open (a pipe put where the file was would hold
// the window for ever).
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when the file cannot be opened, is not a regular file or is too large.
    bool isOpen() const { return m_fd >= 0; }
    unsigned long long size() const { return m_size; }
    // Reads up to bytes into the buffer: the count read, 0 at the end, -1 on an error.
    long long read(char* into, std::size_t bytes);

private:
    int m_fd = -1;
    unsigned long long m_size = 0;
};

// Replaces contents with the bytes of the file at path. False when the file cannot be
// opened as a RegularFile or a read fails.
bool readWholeFile(const std::string& path, std::string& contents);

// Replaces head with the first bytes of the file at path, at most bytes of them (fewer when
// the file is shorter). False as for readWholeFile.
bool readFileHead(const std::string& path, std::size_t bytes, std::string& head);

} // namespace talmo::platform
