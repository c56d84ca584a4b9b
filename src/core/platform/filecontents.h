// Reading a whole file into memory, as the model readers do before they decode it.
#pragma once

#include <string>

namespace talmo::platform {

// Replaces contents with the bytes of the file at path. False when the file cannot be
// opened, is a directory, or a read fails.
bool readWholeFile(const std::string& path, std::string& contents);

} // namespace talmo::platform
