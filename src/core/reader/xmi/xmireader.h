// The XMI model reader: loads an XMI file into the UML space. It decodes the file, reads
// its elements with its own XML tokeniser, maps them onto the objects, relations and
// sequence diagrams of the space, and lays out the top-level diagrams.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/xmi/xmimapping.h"

namespace talmo {

struct ArgoProject;
class IProgressView;
class Space;
class StringList;

class XmiReader {
public:
    enum LoadResult {
        FileNotRead = -1, // missing, a directory or unreadable; the space is unchanged
        Loaded = 0,       // the root element was read to its end
        NotXml = 1,       // the file holds no element at all (empty, or no markup)
        Truncated = 2,    // the input ended with elements still open; what was read is loaded
        TagNotClosed = 3, // the input ended inside a tag, comment or declaration (at errorOffset);
                          // what came before it is loaded
    };

    // Every text kept by an object is interned in pool; progress gets the bars and the
    // status texts of the load.
    XmiReader(Space& space, StringList& pool, IProgressView& progress);

    // Loads the file at path into the space (which the caller has emptied, or empties in
    // the hook below).
    int load(const std::string& path);
    // Called once the file is known to hold elements, before the space is changed: a file
    // that cannot be read or holds no element leaves the space as it was.
    void setBeforeBuild(std::function<void()> hook) { m_beforeBuild = std::move(hook); }
    // Loads a file's content, as load does after reading the file. notationBytes: the
    // diagrams of an Eclipse UML2 model (Papyrus's .notation file beside it), read with it;
    // modelFileName is the model's file name, by which the diagrams refer to its elements.
    int loadText(std::string_view bytes, std::string_view notationBytes = {}, std::string_view modelFileName = {});
    // Loads an ArgoUML or Poseidon project: its model, and its PGML diagrams with it.
    int loadProject(const ArgoProject& project);

    // Elements read by the last load.
    std::size_t elementCount() const { return m_elementCount; }
    // For TagNotClosed: where the unfinished markup begins, in the text decoded to UTF-8.
    std::size_t errorOffset() const { return m_errorOffset; }
    // Which package holds each classifier built by the last load, and the model's name.
    const XmiMapping::Ownership& ownership() const { return m_ownership; }
    // Relations that generalization and dependency elements of the last load named but that
    // could not be built, for want of an object at one end.
    std::size_t unresolvedRelations() const { return m_unresolvedRelations; }
    // What the last load found the file to be ("XMI 2.1 (Enterprise Architect)"), whether it
    // was XMI 2, and how many of its references point into other files (not read).
    const std::string& formatName() const { return m_formatName; }
    bool isXmi2() const { return m_xmi2; }
    std::size_t outsideReferences() const { return m_outsideReferences; }

    // Whether a model file goes to this reader rather than the Rose reader: its path
    // contains ".xml", or ends in ".xml" or ".xmi" in any letter case, or its content
    // starts with '<' after a byte-order mark and blanks.
    static bool isXmiFile(const std::string& path);

private:
    // Loads a text decoded to UTF-8.
    int loadDecoded(std::string_view text);
    // Walks the tags of text; with map set, hands each element to the mapping, then those of
    // the notation. Returns the load result.
    int walk(std::string_view text, bool map);
    // Hands the elements of the documents read with the model (a .notation, PGML files) to
    // the mapping.
    void walkSideDocuments(XmiMapping& mapping);

    Space& m_space;
    StringList& m_pool;
    IProgressView& m_progress;
    std::size_t m_elementCount = 0;
    std::size_t m_errorOffset = 0;
    XmiMapping::Ownership m_ownership;
    std::size_t m_unresolvedRelations = 0;
    std::function<void()> m_beforeBuild;
    std::string m_formatName;
    bool m_xmi2 = false;
    std::size_t m_outsideReferences = 0;
    // The documents read with the model, decoded to UTF-8.
    struct SideDocument {
        enum Kind { Notation, Pgml };
        Kind kind;
        std::string text;
    };
    std::vector<SideDocument> m_sideDocuments;
    std::string m_modelFileName;
};

} // namespace talmo
