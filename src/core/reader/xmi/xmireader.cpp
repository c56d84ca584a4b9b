#include "reader/xmi/xmireader.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/asciitext.h"
#include "platform/filecontents.h"
#include "reader/iprogressview.h"
#include "reader/xmi/argoproject.h"
#include "reader/xmi/xmiencoding.h"
#include "reader/xmi/xmimapping.h"
#include "reader/xmi/xmitagreader.h"
#include "space/space.h"

namespace talmo {

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && platform::equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

XmiReader::XmiReader(Space& space, StringList& pool, IProgressView& progress)
    : m_space(space), m_pool(pool), m_progress(progress)
{
}

bool XmiReader::isXmiFile(const std::string& path)
{
    // By the file's own name (never a folder's): ".xml" in it, or an XML extension.
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.find(".xml") != std::string::npos || endsWithIgnoringCase(name, ".xml") ||
        endsWithIgnoringCase(name, ".xmi") || endsWithIgnoringCase(name, ".uml"))
        return true;
    // Only a regular file is looked into: opening a pipe would wait for a writer.
    std::string start;
    if (!platform::readFileHead(path, 4096, start))
        return false;
    std::string_view text = start;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        // UTF-16: the first character is two bytes, one of them zero.
        const bool little = text[0] == '\xFF';
        for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
            const char c = little ? text[i] : text[i + 1];
            const char other = little ? text[i + 1] : text[i];
            if (other != 0 || (c != ' ' && c != '\t' && c != '\r' && c != '\n'))
                return other == 0 && c == '<';
        }
        return false;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

int XmiReader::load(const std::string& path)
{
    std::string bytes;
    if (!platform::readWholeFile(path, bytes)) {
        m_elementCount = 0;
        m_errorOffset = 0;
        m_unresolvedRelations = 0;
        return FileNotRead;
    }
    XmiEncoding::decodeInPlace(bytes); // one copy of the file in memory, not two
    // An Eclipse UML2 model keeps its Papyrus diagrams in a .notation file beside it.
    m_sideDocuments.clear();
    const std::filesystem::path modelPath(path);
    if (platform::equalsIgnoringCase(modelPath.extension().string(), ".uml")) {
        std::filesystem::path notation = modelPath;
        notation.replace_extension(".notation");
        std::string text;
        if (platform::readWholeFile(notation.string(), text)) {
            XmiEncoding::decodeInPlace(text);
            m_sideDocuments.push_back({SideDocument::Notation, std::move(text)});
        }
    }
    m_modelFileName = modelPath.filename().string();
    const int result = loadDecoded(bytes);
    m_sideDocuments.clear();
    return result;
}

int XmiReader::loadText(std::string_view bytes, std::string_view notationBytes, std::string_view modelFileName)
{
    m_sideDocuments.clear();
    if (!notationBytes.empty())
        m_sideDocuments.push_back({SideDocument::Notation, XmiEncoding::toUtf8(notationBytes)});
    m_modelFileName = modelFileName;
    const int result = loadDecoded(XmiEncoding::toUtf8(bytes));
    m_sideDocuments.clear();
    return result;
}

int XmiReader::loadProject(const ArgoProject& project)
{
    m_sideDocuments.clear();
    for (const std::string& diagram : project.diagrams)
        m_sideDocuments.push_back({SideDocument::Pgml, XmiEncoding::toUtf8(diagram)});
    m_modelFileName = project.modelName;
    const int result = loadDecoded(XmiEncoding::toUtf8(project.model));
    m_sideDocuments.clear();
    return result;
}

int XmiReader::loadDecoded(std::string_view text)
{
    m_elementCount = 0;
    m_errorOffset = 0;
    m_unresolvedRelations = 0;
    // The file bar follows the decoded text, which is what the tags are read from.
    m_progress.setFileTotal(text.size());
    m_progress.setSpaceTotal(1);
    m_progress.SetStatusText("Loading a file...");

    // Reading first counts the elements, so that building the space can show its progress.
    // A file with no whole element builds nothing: the space stays as it was.
    if (const int counted = walk(text, false); m_elementCount == 0)
        return counted;
    m_progress.setSpaceTotal(m_elementCount);
    if (m_beforeBuild)
        m_beforeBuild();
    const int result = walk(text, true);
    m_space.arrangeDiagrams();
    return result;
}

int XmiReader::walk(std::string_view text, bool map)
{
    XmiTagReader reader(text);
    XmiTag tag;
    std::optional<XmiMapping> mapping;
    if (map)
        mapping.emplace(m_space, m_pool, m_progress);
    // The open elements, the innermost last: a loop over this stack reads any depth of
    // nesting without recursion.
    std::vector<XmiElement> open;
    std::size_t elements = 0;
    bool rootClosed = false;
    XmiTagReader::Status status = XmiTagReader::TagRead;
    // A name written as an element's text (<name>Book</name>, as XMI 1.0 writes it): the
    // start tag's name and where its text begins, until the next tag.
    std::string textName;
    std::size_t textFrom = std::string_view::npos;

    while (!rootClosed && (status = reader.next(tag)) == XmiTagReader::TagRead) {
        if (!map)
            m_progress.setFileDone(reader.position());
        if (tag.kind == XmiTag::End) {
            if (mapping && textFrom != std::string_view::npos && tag.offset >= textFrom)
                mapping->mapText(textName, text.substr(textFrom, tag.offset - textFrom), open);
            textFrom = std::string_view::npos;
            // An end tag closes the innermost open element, whatever its name; one with no
            // element open is ignored.
            if (!open.empty()) {
                open.pop_back();
                rootClosed = open.empty();
            }
            continue;
        }
        textFrom = std::string_view::npos;
        if (mapping && tag.kind == XmiTag::Start && XmiMapping::mayHoldName(tag.name)) {
            textName.assign(tag.name);
            textFrom = reader.position();
        }
        ++elements;
        XmiElement element;
        if (mapping) {
            m_progress.setSpaceDone(elements);
            mapping->map(tag, open, element);
        }
        if (tag.kind == XmiTag::Start)
            open.push_back(element);
        else
            rootClosed = open.empty();
    }
    if (mapping) {
        walkSideDocuments(*mapping);
        mapping->finish();
        m_formatName = mapping->formatName();
        m_xmi2 = mapping->isXmi2();
        m_outsideReferences = mapping->outsideReferences();
        m_ownership = mapping->ownership();
        m_unresolvedRelations = mapping->unresolvedRelations();
    }
    m_elementCount = elements;

    if (status == XmiTagReader::Unfinished) {
        m_errorOffset = reader.unfinishedAt();
        return TagNotClosed;
    }
    if (elements == 0)
        return NotXml;
    return open.empty() ? Loaded : Truncated;
}

void XmiReader::walkSideDocuments(XmiMapping& mapping)
{
    for (const SideDocument& document : m_sideDocuments) {
        m_progress.SetStatusText("Diagrams");
        XmiTagReader reader(document.text);
        XmiTag tag;
        std::vector<XmiElement> open;
        while (reader.next(tag) == XmiTagReader::TagRead) {
            if (tag.kind == XmiTag::End) {
                if (!open.empty())
                    open.pop_back();
                if (open.empty())
                    break;
                continue;
            }
            XmiElement element;
            if (document.kind == SideDocument::Notation)
                mapping.mapNotation(tag, open, element, m_modelFileName);
            else
                mapping.mapPgml(tag, open, element);
            if (tag.kind == XmiTag::Start)
                open.push_back(element);
            else if (open.empty())
                break;
        }
        mapping.endSideDocument();
    }
}

} // namespace talmo
