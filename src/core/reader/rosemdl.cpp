#include "reader/rosemdl.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "reader/headlessprogressview.h"
#include "reader/petalencoding.h"
#include "reader/petalscanner.h"
#include "reader/rosedatasub/rosedataclass.h"
#include "reader/rosedatasub/rosedataclassattributes.h"
#include "reader/rosedatasub/rosedataclassoperations.h"
#include "reader/rosedatasub/rosedataclassrelations.h"
#include "reader/rosedatasub/rosedatadiagram.h"
#include "reader/rosedatasub/rosedatadiagraminterobjview.h"
#include "reader/rosedatasub/rosedatadiagramobjectclass.h"
#include "reader/rosedatasub/rosedatadiagramviewassociation.h"
#include "reader/rosedatasub/rosedatarole.h"
#include "reader/rosedatasub/rosedatadiagramviewdependency.h"
#include "reader/rosedatasub/rosedataobject.h"

namespace talmo {

namespace {

bool readWholeFile(const std::string& path, std::string& contents)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The record keyword: item 0 up to its second blank ("object ClassView").
std::string_view keywordOf(const char* item)
{
    const std::string_view text(item);
    const std::size_t first = text.find(' ');
    if (first == std::string_view::npos)
        return text;
    return text.substr(0, text.find(' ', first + 1));
}

} // namespace

RoseMdl::RoseMdl(StringList& strings)
    : IDocument(strings), m_progressFactory([] { return std::make_unique<HeadlessProgressView>(); })
{
    bind("object Class", std::make_unique<RoseDataClass>());
    bind("object UseCase", std::make_unique<RoseDataClass>());
    bind("object ClassAttribute", std::make_unique<RoseDataClassAttributes>());
    bind("object Operation", std::make_unique<RoseDataClassOperations>());
    bind("object ClassDiagram", std::make_unique<RoseDataDiagram>());
    bind("object UseCaseDiagram", std::make_unique<RoseDataDiagram>());
    bind("object InteractionDiagram", std::make_unique<RoseDataDiagram>());
    bind("object ClassView", std::make_unique<RoseDataDiagramObjectClass>());
    bind("object UseCaseView", std::make_unique<RoseDataDiagramObject>());
    bind("object InterObjView", std::make_unique<RoseDataDiagramInterObjView>());
    bind("object Destruction_Marker", std::make_unique<RoseDataDiagramInterObjView>());
    bind("object DependencyView", std::make_unique<RoseDataDiagramViewDependency>());
    bind("object AssociationViewNew", std::make_unique<RoseDataDiagramViewAssociation>());
    bind("object Role", std::make_unique<RoseDataRole>());
    bind("object Inheritance_Relationship", std::make_unique<RoseDataClassRelations>());
    bind("object Uses_Relationship", std::make_unique<RoseDataClassRelations>());
    bind("object Object", std::make_unique<RoseDataObject>());
}

RoseMdl::~RoseMdl() = default;

void RoseMdl::bind(std::string_view keyword, std::unique_ptr<IRoseData> parser)
{
    m_keywords.emplace(keyword, parser.get());
    m_parsers.push_back(std::move(parser));
}

IRoseData* RoseMdl::parserFor(std::string_view keyword) const
{
    const auto found = m_keywords.find(keyword);
    return found == m_keywords.end() ? nullptr : found->second;
}

void RoseMdl::clear()
{
    m_keywords.clear();
    m_parsers.clear();
    m_petal.clear();
    IDocument::clear();
}

int RoseMdl::load(const char* name, const char* path)
{
    std::string fileName = path ? path : "";
    if (name)
        fileName += name;
    std::string raw;
    if (!readWholeFile(fileName, raw))
        return FileNotRead;

    std::unique_ptr<IProgressView> progress = m_progressFactory ? m_progressFactory() : nullptr;
    m_charSet = PetalEncoding::charSet(raw);
    const std::string text = PetalEncoding::toUtf8(raw);
    raw = std::string(); // the decoded text replaces it
    if (progress) {
        progress->setFileTotal(text.size());
        progress->setSpaceTotal(1);
    }

    m_petal.clear();
    const PetalScanner::Result scan = PetalScanner::scan(text, m_petal, strings(), [&progress](std::size_t position) {
        if (progress)
            progress->setFileDone(position);
    });
    m_itemCount = scan.itemCount;
    const RoseMdlNode* header = m_petal.root()->firstChild;
    m_hasPetalHeader = header && IRoseData::startsWith(header->item(0), "object Petal");

    int result = walk();
    if (result == Loaded && scan.tooDeep)
        result = NestingTooDeep;
    if (progress)
        progress->setSpaceTotal(static_cast<std::uint64_t>(static_cast<double>(m_itemCount) * 0.005));
    resolve(progress.get());
    return result;
}

int RoseMdl::walk()
{
    // Document order without recursion: a node, its children, then its following siblings.
    // A record a parser rejects is skipped; the first code is kept for the result.
    int result = Loaded;
    const RoseMdlNode* root = m_petal.root();
    const RoseMdlNode* node = root;
    while (node) {
        if (node->itemCount() > 0) {
            if (IRoseData* parser = parserFor(keywordOf(node->items[0]))) {
                const int code = parser->parse(*this, *node);
                if (result == Loaded)
                    result = code;
            }
        }
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        while (node != root && !node->next)
            node = node->parent;
        node = node == root ? nullptr : node->next;
    }
    return result;
}

void RoseMdl::resolve(IProgressView* progress)
{
    std::uint64_t steps = 0;
    auto step = [&]() {
        ++steps;
        if (progress)
            progress->setSpaceDone(steps);
    };

    resolveRelations();
    step();

    for (std::size_t i = 0; DocObject* object = objectAt(i); ++i) {
        if (object->classifier)
            continue;
        object->classifier = findClassByQuid(object->classifierQuid);
        step();
    }

    for (std::size_t i = 0; Diagram* diagram = diagramAt(i); ++i) {
        for (DiagramItem& lifeline : diagram->items()) {
            // A lifeline may come before the object it shows in the file.
            if (!lifeline.object)
                lifeline.object = findObjectByQuid(lifeline.objectQuid);
            if (!lifeline.object)
                continue;
            for (const DocMessage& message : lifeline.object->messages()) {
                diagram->addMessageCopy(message);
                step();
            }
        }
        for (DocMessage& message : diagram->messages()) {
            if (DocObject* receiver = findObjectByQuid(message.receiver)) {
                message.receiverObject = receiver;
                message.receiver = receiver->name();
            }
            step();
        }
    }
}

} // namespace talmo
