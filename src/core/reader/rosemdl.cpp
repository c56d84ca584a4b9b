#include "reader/rosemdl.h"

#include <cassert>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

#include "reader/headlessprogressview.h"
#include "reader/petalfile.h"
#include "reader/petalscanner.h"
#include "reader/roseunitfinder.h"
#include "reader/rosedatasub/rosedataclass.h"
#include "reader/rosedatasub/rosedataclassattributes.h"
#include "reader/rosedatasub/rosedataclassoperations.h"
#include "reader/rosedatasub/rosedataclassrelations.h"
#include "reader/rosedatasub/rosedatadiagram.h"
#include "reader/rosedatasub/rosedatadiagramconnector.h"
#include "reader/rosedatasub/rosedatadiagramfigure.h"
#include "reader/rosedatasub/rosedatadiagraminterobjview.h"
#include "reader/rosedatasub/rosedatadiagramobjectclass.h"
#include "reader/rosedatasub/rosedatadiagramviewassociation.h"
#include "reader/rosedatasub/rosedatarole.h"
#include "reader/rosedatasub/rosedatadiagramviewdependency.h"
#include "reader/rosedatasub/rosedataobject.h"

namespace talmo {

namespace {

// How every record that is read begins.
constexpr std::string_view objectKeyword = "object ";

// The keyword of a record whose item 0 begins with objectKeyword: item 0 up to its second
// blank ("object ClassView"). Read up to that blank only, not the whole item.
std::string_view keywordOf(const char* item)
{
    const char* end = item + objectKeyword.size();
    while (*end && *end != ' ')
        ++end;
    return {item, static_cast<std::size_t>(end - item)};
}

// The node after node in document order within top's subtree (top included): its first
// child, else the next sibling of it or of its nearest ancestor below top; null at the end.
const RoseMdlNode* nextInOrder(const RoseMdlNode* node, const RoseMdlNode* top)
{
    if (node->firstChild())
        return node->firstChild();
    while (node != top && !node->next())
        node = node->parent();
    return node == top ? nullptr : node->next();
}

// The file a unit stub names: a category or subsystem record that is a controlled unit whose
// content is not in place. Nothing for any other record.
std::optional<std::string> unitFileName(const RoseMdlNode& node)
{
    // "object " is compared once for both kinds.
    const char* const header = node.item(0);
    if (!IRoseData::startsWith(header, objectKeyword))
        return std::nullopt;
    const char* const kind = header + objectKeyword.size();
    if (!IRoseData::startsWith(kind, "Class_Category") && !IRoseData::startsWith(kind, "SubSystem"))
        return std::nullopt;
    bool unit = false;
    bool loaded = false;
    std::optional<std::string> fileName;
    std::string scratch;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (IRoseData::startsWith(item, "is_unit "))
            unit = std::string_view(item).ends_with("TRUE");
        else if (IRoseData::startsWith(item, "is_loaded "))
            loaded = std::string_view(item).ends_with("TRUE");
        else if (IRoseData::startsWith(item, "file_name "))
            if (const DocText value = IRoseData::quotedValue(item, scratch))
                fileName = std::string(*value);
    }
    if (!unit || loaded || !fileName || fileName->empty())
        return std::nullopt;
    return fileName;
}

// The record a unit file holds: its first category or subsystem record.
const RoseMdlNode* unitRecord(const RoseMdlData& tree)
{
    for (const RoseMdlNode* node = tree.root()->firstChild(); node; node = node->next())
        if (IRoseData::startsWith(node->item(0), "object Class_Category") ||
            IRoseData::startsWith(node->item(0), "object SubSystem"))
            return node;
    return nullptr;
}

// One key per file however a path names it, so that a unit is read once.
std::string fileKey(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return (error ? path.lexically_normal() : canonical).string();
}

} // namespace

RoseMdl::RoseMdl(StringList& strings)
    : IDocument(strings), m_progressFactory([] { return std::make_unique<HeadlessProgressView>(); })
{
    bind("object Class", std::make_unique<RoseDataClass>(), Classifiers);
    bind("object UseCase", std::make_unique<RoseDataClass>(), Classifiers);
    bind("object ClassAttribute", std::make_unique<RoseDataClassAttributes>(), Classifiers);
    bind("object Operation", std::make_unique<RoseDataClassOperations>(), Classifiers);
    bind("object ClassDiagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object UseCaseDiagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object InteractionDiagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object State_Diagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object ActivityDiagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object Module_Diagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object Process_Diagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object ClassView", std::make_unique<RoseDataDiagramObjectClass>(), Views);
    bind("object UseCaseView", std::make_unique<RoseDataDiagramObject>(), Views);
    bind("object CategoryView", std::make_unique<RoseDataDiagramObject>(RoseDataDiagramObject::Packages), Views);
    bind("object NoteView", std::make_unique<RoseDataDiagramObject>(RoseDataDiagramObject::Notes), Views);
    using Figure = RoseDataDiagramFigure;
    bind("object StateView", std::make_unique<Figure>(Figure::States, DiagramView::FigureState), Views);
    bind("object ActivityStateView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureActionState), Views);
    bind("object DecisionView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureDecision), Views);
    bind("object SynchronizationView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureBar), Views);
    bind("object Swimlane", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureSwimlane), Views);
    bind("object ModView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureComponent), Views);
    bind("object SubSysView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureComponent), Views);
    bind("object ProcessorView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureNode), Views);
    bind("object DeviceView", std::make_unique<Figure>(Figure::Fixed, DiagramView::FigureNode), Views);
    bind("object ObjectDiagram", std::make_unique<RoseDataDiagram>(), Views);
    bind("object ObjectView", std::make_unique<Figure>(Figure::Objects, DiagramView::NoFigure), Views);
    bind("object LinkView", std::make_unique<RoseDataDiagramConnector>(Diagram::Connector::Connection), Views);
    using Connector = Diagram::Connector;
    bind("object TransView", std::make_unique<RoseDataDiagramConnector>(Connector::Transition), Views);
    bind("object SelfTransView", std::make_unique<RoseDataDiagramConnector>(Connector::Transition), Views);
    bind("object AttachView", std::make_unique<RoseDataDiagramConnector>(Connector::Attachment), Views);
    bind("object ModVisView", std::make_unique<RoseDataDiagramConnector>(Connector::Dependency), Views);
    bind("object ConnectionView", std::make_unique<RoseDataDiagramConnector>(Connector::Connection), Views);
    bind("object InterObjView", std::make_unique<RoseDataDiagramInterObjView>(), Views);
    bind("object Destruction_Marker", std::make_unique<RoseDataDiagramInterObjView>(), Views);
    bind("object DependencyView", std::make_unique<RoseDataDiagramViewDependency>(), Views);
    bind("object AssociationViewNew", std::make_unique<RoseDataDiagramViewAssociation>(), Views);
    bind("object Role", std::make_unique<RoseDataRole>(), Classifiers);
    bind("object Inheritance_Relationship", std::make_unique<RoseDataClassRelations>(), Classifiers);
    bind("object Uses_Relationship", std::make_unique<RoseDataClassRelations>(), Classifiers);
    bind("object Object", std::make_unique<RoseDataObject>(), Views);
}

RoseMdl::~RoseMdl() = default;

void RoseMdl::bind(std::string_view keyword, std::unique_ptr<IRoseData> parser, Pass pass)
{
    assert(keyword.starts_with(objectKeyword)); // the walk looks up no other record
    m_keywords.emplace(keyword, Binding{parser.get(), pass});
    m_parsers.push_back(std::move(parser));
}

IRoseData* RoseMdl::parserFor(std::string_view keyword) const
{
    const auto found = m_keywords.find(keyword);
    return found == m_keywords.end() ? nullptr : found->second.parser;
}

void RoseMdl::clear()
{
    m_keywords.clear();
    m_parsers.clear();
    m_petal.clear();
    m_unitTrees.clear();
    m_unitOfStub.clear();
    m_unitsRead = 0;
    m_missingUnits.clear();
    IDocument::clear();
}

int RoseMdl::load(const char* name, const char* path)
{
    std::string fileName = path ? path : "";
    if (name)
        fileName += name;
    PetalFile file(fileName);
    if (!file.isOpen())
        return FileNotRead;

    std::unique_ptr<IProgressView> ownProgress =
        m_progressView || !m_progressFactory ? nullptr : m_progressFactory();
    IProgressView* const progress = m_progressView ? m_progressView : ownProgress.get();
    if (progress) {
        progress->setFileTotal(file.size());
        progress->setSpaceTotal(1);
    }

    m_petal.clear();
    if (!file.scan(m_petal, [&progress](std::size_t position) {
            if (progress)
                progress->setFileDone(position);
        })) {
        m_petal.clear();
        return FileNotRead;
    }
    m_charSet = file.charSet();
    const std::size_t textSize = file.textSize();
    const PetalScanner::Result& scan = file.result();
    m_itemCount = scan.itemCount;
    m_tooDeep = scan.tooDeep;
    m_unfinished = scan.unfinished;
    const RoseMdlNode* header = m_petal.root()->firstChild();
    m_hasPetalHeader = header && IRoseData::startsWith(header->item(0), "object Petal");
    m_firstObjectKind.clear();
    if (header && IRoseData::startsWith(header->item(0), "object ")) {
        const std::string_view kind = std::string_view(header->item(0)).substr(7);
        m_firstObjectKind = kind.substr(0, kind.find(' '));
    }

    readUnits(fileName, progress, textSize);
    int result = walk();
    // The records keep their texts in the pool: the trees and the file texts that hold their
    // items go before the space is built.
    m_unitOfStub.clear();
    m_unitTrees.clear();
    m_petal.clear();
    if (result == Loaded && m_tooDeep)
        result = NestingTooDeep;
    else if (result == Loaded && m_unfinished)
        result = Unfinished;
    if (progress)
        progress->setSpaceTotal(static_cast<std::uint64_t>(static_cast<double>(m_itemCount) * 0.005));
    resolve(progress);
    return result;
}

void RoseMdl::readUnits(const std::filesystem::path& modelPath, IProgressView* progress, std::uint64_t modelSize)
{
    m_unitTrees.clear();
    m_unitOfStub.clear();
    m_unitsRead = 0;
    m_missingUnits.clear();

    RoseUnitFinder finder(modelPath.parent_path(), RoseUnitFinder::processEnvironment);
    // The model and every unit read so far: a unit named twice, or naming a file that names
    // it, is read once.
    std::unordered_set<std::string> readFiles{fileKey(modelPath)};
    // The files whose stubs are still to be looked at, nearest the model first: the top of
    // each tree and the folder its $CURDIR names.
    struct Pending {
        const RoseMdlNode* top;
        std::filesystem::path folder;
    };
    std::vector<Pending> pending{{m_petal.root(), modelPath.parent_path()}};
    std::uint64_t total = modelSize;
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const Pending file = pending[next];
        for (const RoseMdlNode* node = file.top; node; node = nextInOrder(node, file.top)) {
            const std::optional<std::string> fileName = unitFileName(*node);
            if (!fileName)
                continue;
            const std::optional<std::filesystem::path> found = finder.find(*fileName, file.folder);
            if (found && !readFiles.insert(fileKey(*found)).second)
                continue;
            std::optional<PetalFile> unit;
            if (found)
                unit.emplace(found->string());
            if (!unit || !unit->isOpen()) {
                m_missingUnits.push_back(*fileName);
                continue;
            }
            // Each unit is decoded by its own header's character set.
            const std::uint64_t before = total;
            total += unit->size();
            if (progress)
                progress->setFileTotal(total);
            auto tree = std::make_unique<RoseMdlData>();
            if (!unit->scan(*tree, [progress, before](std::size_t position) {
                    if (progress)
                        progress->setFileDone(before + position);
                })) {
                m_missingUnits.push_back(*fileName);
                continue;
            }
            const PetalScanner::Result& scan = unit->result();
            const RoseMdlNode* record = unitRecord(*tree);
            if (!record) {
                m_missingUnits.push_back(*fileName);
                continue;
            }
            m_itemCount += scan.itemCount;
            m_tooDeep = m_tooDeep || scan.tooDeep;
            m_unfinished = m_unfinished || scan.unfinished;
            m_unitOfStub[node] = {record, static_cast<long>(m_unitTrees.size() + 1)};
            pending.push_back({record, found->parent_path()});
            m_unitTrees.push_back(std::move(tree));
            ++m_unitsRead;
        }
    }
}

int RoseMdl::walk()
{
    // Document order without recursion: a node, its children, then its following siblings.
    // A unit's records are read right after the stub that names it, numbered by its file.
    // The classifiers with their members and relations are read first and the diagrams after
    // them, so that a view finds its classifier wherever the model or its units hold it.
    // A record a parser rejects is skipped; the first code is kept for the result.
    struct Frame {
        const RoseMdlNode* top;
        const RoseMdlNode* node;
        long file;
    };
    struct Later {
        const RoseMdlNode* node;
        IRoseData* parser;
        long file;
    };
    std::vector<Later> later;
    int result = Loaded;
    auto parse = [this, &result](IRoseData* parser, const RoseMdlNode& node, long file) {
        setReadingFile(file);
        const int code = parser->parse(*this, node);
        if (result == Loaded)
            result = code;
    };
    std::vector<Frame> frames{{m_petal.root(), m_petal.root(), 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const RoseMdlNode* node = frame.node;
        if (!node) {
            frames.pop_back();
            continue;
        }
        frame.node = nextInOrder(node, frame.top);
        const long file = frame.file;
        // Every record bound is an object ("object Class"): lists and values are passed by.
        if (node->itemCount() > 0 && IRoseData::startsWith(node->items()[0], objectKeyword)) {
            if (const auto bound = m_keywords.find(keywordOf(node->items()[0])); bound != m_keywords.end()) {
                if (bound->second.pass == Classifiers)
                    parse(bound->second.parser, *node, file);
                else
                    later.push_back({node, bound->second.parser, file});
            }
        }
        // Most models have no units: the look-up per node is skipped.
        if (m_unitOfStub.empty())
            continue;
        if (const auto unit = m_unitOfStub.find(node); unit != m_unitOfStub.end())
            frames.push_back({unit->second.record, unit->second.record, unit->second.file});
    }
    for (const Later& record : later)
        parse(record.parser, *record.node, record.file);
    setReadingFile(0);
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
