// Reading a Rose file into a petal tree a piece at a time: each piece is decoded and scanned
// as soon as it is read, so that the tree's items, never the file's whole text, are held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/filecontents.h"
#include "reader/petalscanner.h"

namespace talmo {

class RoseMdlData;

class PetalFile {
public:
    // The size of the pieces read, at least the petal header's: the first piece holds the
    // header. A piece ends at its last line end, and a line longer than a piece makes the
    // piece longer.
    static constexpr std::size_t defaultPieceSize = 256 * 1024;

    explicit PetalFile(const std::string& path, std::size_t pieceSize = defaultPieceSize);

    // False when the file cannot be opened as a platform::RegularFile.
    bool isOpen() const { return m_file.isOpen(); }
    // The size of the file when it was opened.
    std::uint64_t size() const { return m_file.size(); }

    // Reads the file into tree, a fresh one, decoded as PetalEncoding::toUtf8 decodes the
    // whole file, and scanned as PetalScanner::scanText scans the decoded text. The hook
    // gets positions in the file. False when a read fails.
    bool scan(RoseMdlData& tree, const PetalScanner::PositionHook& hook = {});

    // After a scan: the charSet of the file's petal header, the size of the decoded text,
    // and the scanner's result.
    int charSet() const { return m_charSet; }
    std::size_t textSize() const { return m_textSize; }
    const PetalScanner::Result& result() const { return m_result; }

private:
    std::string m_path;
    platform::RegularFile m_file;
    std::size_t m_pieceSize;
    int m_charSet = 0;
    std::size_t m_textSize = 0;
    PetalScanner::Result m_result;

    bool scanWhole(RoseMdlData& tree, const PetalScanner::PositionHook& hook);
};

} // namespace talmo
