// What the start of a model file tells before a reader is chosen: whether it holds no model
// (empty, binary) and whether it is an XMI 2 file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/loadresult.h"

namespace talmo {

// The first bytes of a file, and whether all of it is blank.
struct FileStart {
    std::string head;        // the first 64 kB
    bool onlyBlanks = false; // the whole file holds blanks only, after a UTF-8 byte-order mark
};

// Reads the start of the file at path as a checked regular file; nothing when it cannot be
// read (the readers report that).
std::optional<FileStart> readFileStart(const std::string& path);

// Why a file holds no model, judged from its start before any reader reads it; nothing when
// a reader is to judge it. A start like XML, UTF-16 text, or a petal header anywhere in the
// start sends the file to a reader whatever else it holds, so that a model read only in
// part is still shown.
std::optional<LoadResult::NoModel> noModelAtStart(const FileStart& start);

// An XMI 2 file: its first element is xmi:XMI (XMI 1.x writes XMI without a prefix) or a
// uml: element (a model saved without the XMI wrapper).
bool isXmi2(std::string_view head);

} // namespace talmo
