// Reading a whole file into memory, as the model readers do before they decode it.
#pragma once

#include <string>

namespace talmo::platform {

// The largest model or unit file read: real models are tens of megabytes.
constexpr unsigned long long maxModelFileSize = 2ULL << 30; // 2 GiB

// Replaces contents with the bytes of the file at path. False when the file cannot be
// opened, is not a regular file (a folder, a pipe, a device: opened without blocking and
// looked at after the open), is larger than maxModelFileSize, or a read fails.
bool readWholeFile(const std::string& path, std::string& contents);

} // namespace talmo::platform
