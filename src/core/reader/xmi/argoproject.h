// An ArgoUML or Poseidon project: its model (an XMI file) and its diagrams (PGML files),
// read from a .zargo or .zuml archive, or from an .argo file and the members it names beside
// it. What is read is bounded: an archive whose members unpack to more than the limit is
// refused, however small it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talmo {

struct ArgoProject {
    std::string model;     // the XMI as stored
    std::string modelName; // its member's file name
    std::vector<std::string> diagrams; // the PGML documents as stored, in the project's order
    bool archive = false;  // read from a .zargo or .zuml
    bool poseidon = false; // a Poseidon project (.zuml, or an archive with a .proj3)

    enum Error { None, Unreadable, NotAnArchive, NoModel, TooLarge };
    // Reads the project at path (an archive or an .argo file) into this, reading at most
    // limit bytes in all. An .argo's members are taken from its own folder only.
    Error read(const std::string& path, std::uint64_t limit);

    // Whether the path names a project: .zargo, .zuml or .argo in any letter case.
    static bool isProjectPath(const std::string& path);
};

} // namespace talmo
