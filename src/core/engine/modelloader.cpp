#include "engine/modelloader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "engine/diagramgenerator.h"
#include "graphics/sequencediagramrow.h"
#include "graphics/space.h"
#include "platform/filecontents.h"
#include "reader/docobject.h"
#include "reader/headlessprogressview.h"
#include "reader/petalscanner.h"
#include "reader/rosedatasub/irosedata.h"
#include "reader/rosemdl.h"
#include "reader/stringlist.h"
#include "reader/xmi/xmireader.h"
#include "uml/iuobject.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uopacket.h"
#include "uml/uousecase.h"
#include "uml/umlcodes.h"
#include "uml/urassociation.h"
#include "uml/urgeneralization.h"

namespace talmo {

namespace {

constexpr float useCaseRowY = 30.0f;
constexpr float classRowY = -35.0f;
constexpr float otherRowY = -100.0f;
constexpr float rowStep = 81.0f;
constexpr float diagramTilt = -55.0f;
constexpr float referenceWidth = 1280.0f;
constexpr float referenceHeight = 960.0f;
constexpr float elementHalfArea = 20.0f;

// The type code under which a classifier's object is found.
int lookupType(const Classes* classifier)
{
    if (!classifier)
        return ObjectType::Class;
    if (classifier->isActor())
        return ObjectType::Actor;
    return classifier->kind() == Classes::KindUseCase ? ObjectType::UseCase : ObjectType::Class;
}

std::unique_ptr<IUObject> makeElement(const Classes& classifier)
{
    if (classifier.isActor())
        return std::make_unique<UOActor>();
    if (classifier.kind() == Classes::KindUseCase)
        return std::make_unique<UOUseCase>();
    return std::make_unique<UOClass>();
}

std::unique_ptr<IUObject> makeDiagram(int kind)
{
    switch (kind) {
    case Diagram::KindUseCase: return std::make_unique<UODUseCase>();
    case Diagram::KindClass: return std::make_unique<UODClass>();
    case Diagram::KindInteraction: return std::make_unique<UODSequence>();
    default: return std::make_unique<UOPacket>();
    }
}

std::unique_ptr<IURelation> makeRelation(int kind)
{
    switch (kind) {
    case DocRelation::KindInheritance: return std::make_unique<URGeneralization>();
    case DocRelation::KindAssociation: {
        auto association = std::make_unique<URAssociation>();
        association->setType(ObjectType::Association);
        return association;
    }
    default: return std::make_unique<IURelation>();
    }
}

// Builds the space from a Rose document. Where the document knows which record a view,
// lifeline, relation end or sub-diagram stands for, the object built for that record is
// used; the look-up by name is the fallback (models reuse names across packages).
class RoseBuilder {
public:
    RoseBuilder(const IDocument& document, Space& space, StringList& strings, LoadResult& result)
        : m_document(document), m_space(space), m_strings(strings), m_result(result) {}

    void build()
    {
        buildClasses();
        buildDiagrams();
        buildRelations();
        attachSubDiagrams();
    }

private:
    template <typename Object>
    Object* add(std::unique_ptr<Object> object)
    {
        return static_cast<Object*>(m_space.add(std::move(object)));
    }

    IUObject* objectOf(const Classes* classifier, const char* name, int type) const
    {
        if (classifier)
            if (auto found = m_classObjects.find(classifier); found != m_classObjects.end())
                return found->second;
        return m_space.findObject(name, type);
    }

    void buildClasses()
    {
        m_classObjects.reserve(m_document.classCount());
        for (std::size_t i = 0; const Classes* classifier = m_document.classAt(i); ++i) {
            auto element = makeElement(*classifier);
            element->setName(classifier->name());
            IUObject* object = add(std::move(element));
            m_classObjects[classifier] = object;
            for (const auto& [members, type] : {std::pair{&classifier->attributes(), ObjectType::Attribute},
                                                std::pair{&classifier->operations(), ObjectType::Operation}}) {
                for (const ClassMember& member : *members) {
                    auto made = std::make_unique<UOMember>(type);
                    made->setName(member.name);
                    made->setVisibility(member.visibility);
                    m_space.attach(add(std::move(made)), object, {}, {});
                }
            }
        }
    }

    // The x of the next diagram in a row, counted from the middle to both sides in turn.
    static float nextRowX(float& row)
    {
        const float x = static_cast<long long>(row) % 2 != 0 ? row : -row;
        row += rowStep;
        return x;
    }

    void buildDiagrams()
    {
        float useCaseRow = 0.0f;
        float& classRow = m_classRow;
        for (std::size_t i = 0; i < m_document.diagramCount(); ++i) {
            const Diagram* diagram = m_document.diagramAt(i);
            auto made = makeDiagram(diagram->kind());
            made->setName(diagram->name());
            IUObject* object = add(std::move(made));
            m_diagramObjects[diagram] = object;

            if (diagram->kind() == Diagram::KindInteraction) {
                buildInteraction(*diagram, static_cast<UODSequence&>(*object));
                continue;
            }
            placeViews(*diagram, *object);
            float& row = diagram->kind() == Diagram::KindUseCase ? useCaseRow : classRow;
            const float x = nextRowX(row);
            const float y = diagram->kind() == Diagram::KindUseCase ? useCaseRowY
                            : diagram->kind() == Diagram::KindClass  ? classRowY
                                                                      : otherRowY;
            m_space.placeTopLevel(object, {x, y, 0}, {diagramTilt, 0, 0});
        }
    }

    void buildInteraction(const Diagram& diagram, UODSequence& sequence)
    {
        const std::size_t n = diagram.itemCount();
        std::vector<SequenceLifeline*> destroyed;
        for (std::size_t j = 0; j < n; ++j) {
            const DiagramItem& item = *diagram.itemAt(j);
            IUObject* participant = item.object ? participantOf(*item.object) : nullptr;
            if (!participant) {
                ++m_result.unresolvedLifelines;
                continue;
            }
            const float x = static_cast<float>(j) / static_cast<float>(n) * 25.0f - 12.5f;
            m_space.attach(participant, &sequence, {x, 15, 0}, {});
            sequence.setLastLifelineName(m_strings.intern(item.name));
            if (item.destroyed && !sequence.lifelines().empty())
                destroyed.push_back(sequence.lifelines().back().get());
        }
        for (const DocMessage& message : diagram.messages()) {
            if (message.synchronization == DocMessage::Return)
                continue;
            sequence.addMessage(message.sender, nullptr, message.receiver, nullptr, m_strings.intern(message.name),
                                nullptr, 1, false);
        }
        // A destruction marker belongs to its lifeline whatever messages reach it: set after
        // the messages, each of which passes its own flag (false here) to its receiver.
        for (SequenceLifeline* lifeline : destroyed)
            lifeline->destroyed = true;
    }

    // The object that heads a lifeline: the object's class; an object that names no class
    // gets a class of its own, named after it (one per object, shared by its lifelines).
    IUObject* participantOf(const DocObject& object)
    {
        const Classes* classifier = object.classifier;
        if (classifier)
            return objectOf(classifier, classifier->name(), ObjectType::Any);
        IUObject*& own = m_ownClasses[&object];
        if (!own) {
            auto made = std::make_unique<UOClass>();
            made->setName(m_strings.intern(object.name()));
            own = add(std::move(made));
        }
        return own;
    }

    void placeViews(const Diagram& diagram, IUObject& object)
    {
        float maxX = 0.0f, maxY = 0.0f;
        for (const DiagramView& view : diagram.views()) {
            maxX = std::max(maxX, view.location.x);
            maxY = std::max(maxY, view.location.y);
        }
        const float width = std::max(maxX, referenceWidth), height = std::max(maxY, referenceHeight);
        for (const DiagramView& view : diagram.views()) {
            const Vector3 at(2 * elementHalfArea * view.location.x / width - elementHalfArea,
                             elementHalfArea - 2 * elementHalfArea * view.location.y / height, 0);
            const auto built = view.classifier ? m_classObjects.find(view.classifier) : m_classObjects.end();
            IUObject* element = built != m_classObjects.end()
                                    ? built->second
                                    : (view.label ? m_space.findObject(view.label, lookupType(view.classifier)) : nullptr);
            if (element) {
                m_space.attach(element, &object, at, {});
                // The view's box, mapped as its centre is.
                const float halfWidth = elementHalfArea * view.width / width;
                const float halfHeight = elementHalfArea * view.height / height;
                const ChildLink* link = object.findChildLink(element);
                if (link && view.width > 0.0f && view.height > 0.0f)
                    m_space.diagramFit().noteFileBox(&object, element, link->appearance,
                                                     {at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight});
            } else {
                ++m_result.unresolvedViews;
            }
        }
    }

    void buildRelations()
    {
        for (std::size_t i = 0; const DocRelation* relation = m_document.relationAt(i); ++i) {
            auto made = makeRelation(relation->kind);
            made->setName(relation->label);
            const Classes* supplier = relation->supplier ? relation->supplier
                                                         : m_document.findClassByQuid(relation->supplierQuid);
            const Classes* client = relation->client ? relation->client : m_document.findClassByQuid(relation->clientQuid);
            made->setTo(objectOf(relation->supplier, relation->supplierName, lookupType(supplier)));
            made->setFrom(objectOf(relation->client, relation->clientName, lookupType(client)));
            // An association's ends show their roles' names, else their multiplicities.
            if (auto* association = dynamic_cast<URAssociation*>(made.get()))
                association->setRoles(m_document.roleText(relation->clientRoleQuid),
                                      m_document.roleText(relation->supplierRoleQuid));
            // Registered at both ends, which own it from now on; without an end it is dropped.
            if (made->connect())
                made.release();
            else
                ++m_result.unresolvedRelations;
        }
    }

    void attachSubDiagrams()
    {
        for (std::size_t i = 0; const Classes* classifier = m_document.classAt(i); ++i) {
            if (!classifier->name())
                continue;
            IUObject* owner = objectOf(classifier, classifier->name(), lookupType(classifier));
            // A collaboration without a diagram names nothing; the ones after it still count.
            for (std::size_t k = 0; k < classifier->mechanismCount(); ++k) {
                const Diagram* diagram = classifier->subDiagram(k);
                if (diagram)
                    m_holders.try_emplace(diagram, classifier->name());
                if (auto found = m_diagramObjects.find(diagram); found != m_diagramObjects.end())
                    m_space.attach(found->second, owner, {}, {});
                else if (const char* name = classifier->subDiagramName(k))
                    m_space.attachByName(name, owner, {}, {});
            }
        }
    }

public:
    // The category that holds each classifier built from the model's sub-categories and units,
    // for diagrams made for a model that shows its classes on no diagram. The packages are
    // name holders only; they are not added to the space.
    DiagramGenerator::PackageOf packageOf()
    {
        DiagramGenerator::PackageOf packageOf;
        std::unordered_map<std::string_view, IUObject*> byKey;
        // In document order, so that a package is named after its first classifier.
        for (std::size_t i = 0; const Classes* classifier = m_document.classAt(i); ++i) {
            const auto built = m_classObjects.find(classifier);
            if (!classifier->packageKey() || built == m_classObjects.end())
                continue;
            IUObject* object = built->second;
            IUObject*& package = byKey[classifier->packageKey()];
            if (!package) {
                m_packages.push_back(std::make_unique<UOPacket>());
                m_packages.back()->setName(classifier->packageName());
                package = m_packages.back().get();
            }
            packageOf[object] = package;
        }
        return packageOf;
    }

    // An interaction diagram that no shown element holds (owned by a package, or by an element
    // on no diagram) stands in the row of other diagrams, counted on with the class row. Runs
    // after any generated diagrams, which may show the owner.
    void showUnheldInteractions()
    {
        SequenceDiagramRow row(m_space, [this] { return nextRowX(m_classRow); });
        for (std::size_t i = 0; i < m_document.diagramCount(); ++i) {
            const Diagram* diagram = m_document.diagramAt(i);
            if (diagram->kind() != Diagram::KindInteraction)
                continue;
            const auto holder = m_holders.find(diagram);
            if (auto found = m_diagramObjects.find(diagram); found != m_diagramObjects.end())
                row.placeIfUnshown(found->second, holder == m_holders.end() ? nullptr : holder->second);
        }
        row.nameSharedTitles();
    }

private:
    const IDocument& m_document;
    Space& m_space;
    float m_classRow = 0.0f; // the class row's counter, which the other rows share
    StringList& m_strings;
    LoadResult& m_result;
    absl::flat_hash_map<const Classes*, IUObject*> m_classObjects;
    absl::flat_hash_map<const Diagram*, IUObject*> m_diagramObjects;
    absl::flat_hash_map<const DocObject*, IUObject*> m_ownClasses; // of objects that name no class
    absl::flat_hash_map<const Diagram*, const char*> m_holders;    // the first classifier owning each
    std::vector<std::unique_ptr<UOPacket>> m_packages;
};

// How much of a file's start is looked at before a reader is chosen.
constexpr std::size_t fileStartSize = 64 * 1024;
constexpr std::string_view blanks = " \t\r\n\f\v";
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

struct FileStart {
    std::string head;        // the first fileStartSize bytes
    bool onlyBlanks = false; // the whole file holds blanks only, after a UTF-8 byte-order mark
};

// Nothing when the file cannot be read: the readers report that.
std::optional<FileStart> readFileStart(const std::string& path)
{
    platform::RegularFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    FileStart start;
    std::string chunk(fileStartSize, '\0');
    const auto readChunk = [&] {
        const long long got = file.read(chunk.data(), chunk.size());
        chunk.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return got > 0;
    };
    readChunk();
    start.head = chunk;
    std::string_view text = start.head;
    if (text.starts_with(utf8Mark))
        text.remove_prefix(utf8Mark.size());
    start.onlyBlanks = text.find_first_not_of(blanks) == std::string_view::npos;
    // A blank start longer than the head: read on while it stays blank.
    while (start.onlyBlanks) {
        chunk.resize(fileStartSize);
        if (!readChunk())
            break;
        start.onlyBlanks = chunk.find_first_not_of(blanks) == std::string::npos;
    }
    return start;
}

// NUL bytes, or more than one byte in 16 a control character that text does not hold.
bool looksBinary(std::string_view bytes)
{
    std::size_t controls = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        // Ctrl-Z ends old DOS texts; escape starts terminal colours.
        if (byte < 0x20 && blanks.find(c) == std::string_view::npos && byte != 0x1A && byte != 0x1B)
            ++controls;
    }
    return controls * 16 > bytes.size();
}

// Why a file holds no model, judged from its start before any reader reads it; nothing when
// a reader is to judge it. A start like XML, UTF-16 text, or a petal header anywhere in the
// start sends the file to a reader whatever else it holds, so that a model read only in
// part is still shown.
std::optional<LoadResult::NoModel> noModelAtStart(const FileStart& start)
{
    if (start.onlyBlanks)
        return LoadResult::Empty;
    std::string_view head = start.head;
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return std::nullopt;
    if (head.starts_with(utf8Mark))
        head.remove_prefix(utf8Mark.size());
    const std::size_t first = head.find_first_not_of(blanks);
    if (first == std::string_view::npos || head[first] == '<' || head.find("(object Petal") != std::string_view::npos)
        return std::nullopt;
    if (looksBinary(head))
        return LoadResult::Binary;
    return std::nullopt;
}

// An XMI 2 file: its first element is xmi:XMI (XMI 1.x writes XMI without a prefix) or a
// uml: element (a model saved without the XMI wrapper).
bool isXmi2(std::string_view head)
{
    if (head.starts_with(utf8Mark))
        head.remove_prefix(utf8Mark.size());
    for (std::size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1)) {
        const std::string_view rest = head.substr(at + 1);
        if (rest.starts_with("?") || rest.starts_with("!"))
            continue; // the declaration, a comment, a doctype
        return rest.starts_with("xmi:XMI") || rest.starts_with("uml:");
    }
    return false;
}

std::string noModelReason(const LoadResult& result)
{
    switch (result.noModel) {
    case LoadResult::Empty: return "the file is empty";
    case LoadResult::Binary: return "the file is binary";
    case LoadResult::NotARegularFile: return "it is not a regular file (a pipe or a device)";
    case LoadResult::TooLarge: return "the file is larger than 2 GiB";
    case LoadResult::OutOfMemory: return "there is not enough memory to read it";
    case LoadResult::Xmi2: return "it is an XMI 2 file; this version reads XMI 1.0 to 1.2";
    case LoadResult::NotPetal: return "its first object is " + result.firstObjectKind + ", not a Petal";
    case LoadResult::NeitherPetalNorXml: break;
    }
    return "the file is neither Rose petal text nor XML";
}

// The reader's first problem in a file read in part.
std::string readerProblem(const LoadResult& result)
{
    if (result.reader == LoadResult::Xmi) {
        switch (result.code) {
        case XmiReader::Truncated: return "the file ends with elements still open";
        case XmiReader::TagNotClosed: return "the file ends inside a tag";
        default: break;
        }
        return "the reader's code " + std::to_string(result.code);
    }
    switch (result.code) {
    case IRoseData::ViewWithoutLocation: return "a view without a location was skipped";
    case IRoseData::ViewWithoutLabel: return "a view without a label was skipped";
    case IRoseData::RelationEndsNotOnDiagram: return "a relation whose ends are not on its diagram was skipped";
    case IRoseData::ViewClassifierMissing: return "a view whose element is missing was skipped";
    case RoseMdl::NestingTooDeep:
        return "the file nests deeper than " + std::to_string(PetalScanner::maxNesting) + " levels";
    case RoseMdl::Unfinished: return "the file ends inside an open object or list";
    default: break;
    }
    return "the reader's code " + std::to_string(result.code);
}

// Why a model was read in part: the reader's first problem, and the bounds on appearances.
std::string readInPartReason(const LoadResult& result)
{
    std::string reason = result.code != 0 ? readerProblem(result) : "";
    if (result.instancesCut)
        reason += (reason.empty() ? "" : "; ") + std::string("its elements appear on sub-diagrams past the bounds (") +
                  std::to_string(IUObject::maxDiagramDepth) + " nested levels, " +
                  std::to_string(IUObject::maxInstancesOfOne) + " appearances of one element, " +
                  std::to_string(IUObject::maxInstances) + " in all); those appearances are left out";
    return reason;
}

// Why a file could not be opened, after its name.
const char* missingReason(LoadResult::Missing missing)
{
    switch (missing) {
    case LoadResult::Folder: return "is a folder";
    case LoadResult::Unreadable: return "cannot be read";
    case LoadResult::DoesNotExist: break;
    }
    return "does not exist";
}

// Diagrams for a model whose classes stand on no diagram, so that they can be seen.
void generateDiagrams(Space& space, StringList& strings, const DiagramGenerator::PackageOf& packageOf,
                      const std::string& modelName, LoadResult& result)
{
    if (DiagramGenerator::needed(space))
        result.generatedDiagrams = static_cast<int>(DiagramGenerator(space, strings).generate(packageOf, modelName));
}

} // namespace

bool isXmiPath(const std::string& path)
{
    return XmiReader::isXmiFile(path);
}

std::string loadFailureText(const std::string& path, const LoadResult& result)
{
    if (result.fileMissing)
        return "talmo: " + path + ": cannot open the file: it " + missingReason(result.missing);
    if (result.notAModel && result.noModel == LoadResult::Xmi2)
        return "talmo: " + path + ": an XMI 2 file; this version reads XMI 1.0 to 1.2";
    if (result.notAModel)
        return "talmo: " + path + ": not a Rose or XMI model (" + noModelReason(result) + ")";
    return {};
}

std::string readInPartText(const LoadResult& result)
{
    if (result.failed() || (result.code == 0 && !result.instancesCut))
        return {};
    return "Model read only in part: " + readInPartReason(result) + ".";
}

std::string loadNote(const LoadResult& result)
{
    std::string note = readInPartText(result);
    const std::vector<std::string>& missing = result.missingUnits;
    if (missing.empty())
        return note;
    constexpr std::size_t named = 3;
    if (!note.empty())
        note += " ";
    note += missing.size() == 1 ? "1 unit of the model was not found: "
                                : std::to_string(missing.size()) + " units of the model were not found: ";
    for (std::size_t i = 0; i < std::min(missing.size(), named); ++i) {
        const std::string& unit = missing[i];
        note += (i > 0 ? ", " : "") + unit.substr(unit.find_last_of("\\/") + 1);
    }
    if (missing.size() > named)
        note += " and " + std::to_string(missing.size() - named) + " more";
    return note + ". The rest of the model is shown.";
}

std::string loadErrorMessage(const std::string& path, const LoadResult& result)
{
    if (result.fileMissing)
        return "File not found.\n" + path + " " + missingReason(result.missing) + ".";
    if (result.notAModel && result.noModel == LoadResult::Xmi2)
        return path + " is an XMI 2 file; this version reads XMI 1.0 to 1.2.";
    if (result.notAModel)
        return path + " is not a Rose or XMI model: " + noModelReason(result) + ".";
    return {};
}

LoadResult checkModelFile(const std::string& path)
{
    LoadResult result;
    result.reader = isXmiPath(path) ? LoadResult::Xmi : LoadResult::Rose;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::none) {
        result.fileMissing = true;
        result.missing = status.type() == std::filesystem::file_type::not_found ? LoadResult::DoesNotExist
                                                                                : LoadResult::Unreadable;
        return result;
    }
    if (std::filesystem::is_directory(status)) {
        result.fileMissing = true;
        result.missing = LoadResult::Folder;
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.notAModel = true;
        result.noModel = LoadResult::NotARegularFile;
        return result;
    }
    if (std::filesystem::file_size(path, error) > platform::maxModelFileSize && !error) {
        result.notAModel = true;
        result.noModel = LoadResult::TooLarge;
        return result;
    }
    const std::optional<FileStart> start = readFileStart(path);
    if (!start) {
        result.fileMissing = true;
        result.missing = LoadResult::Unreadable;
        return result;
    }
    if (const std::optional<LoadResult::NoModel> noModel = noModelAtStart(*start)) {
        result.notAModel = true;
        result.noModel = *noModel;
        return result;
    }
    // Not read yet: said by name rather than shown as an empty space.
    if (result.reader == LoadResult::Xmi && isXmi2(start->head)) {
        result.notAModel = true;
        result.noModel = LoadResult::Xmi2;
    }
    return result;
}

namespace {

LoadResult loadRegularFile(const std::string& path, Space& space, StringList& strings, const ProgressFactory& progress,
                           const std::function<void()>& beforeBuild);

} // namespace

LoadResult loadModel(const std::string& path, Space& space, StringList& strings, const ProgressFactory& progress,
                     const std::function<void()>& beforeBuild)
{
    // Only regular files are opened at all (a pipe blocked the window in the first read), up
    // to the size limit; running out of memory is a failed load, not the end of the program.
    LoadResult checked = checkModelFile(path);
    if (checked.failed())
        return checked;
    try {
        return loadRegularFile(path, space, strings, progress, beforeBuild);
    } catch (const std::bad_alloc&) {
        space.clear();
        strings.clear();
        checked.notAModel = true;
        checked.noModel = LoadResult::OutOfMemory;
        return checked;
    }
}

namespace {

LoadResult loadRegularFile(const std::string& path, Space& space, StringList& strings, const ProgressFactory& progress,
                           const std::function<void()>& beforeBuild)
{
    LoadResult result;
    const ProgressFactory makeProgress =
        progress ? progress : ProgressFactory([] { return std::make_unique<HeadlessProgressView>(); });
    result.reader = isXmiPath(path) ? LoadResult::Xmi : LoadResult::Rose;
    // One loading dialog for the reading and the building; its log ends with what was left out.
    const std::unique_ptr<IProgressView> view = makeProgress();
    const auto noteReadInPart = [&] {
        if (const std::string text = readInPartText(result); !text.empty())
            view->SetStatusText(text);
    };

    if (result.reader == LoadResult::Xmi) {
        XmiReader reader(space, strings, *view);
        reader.setBeforeBuild(beforeBuild);
        result.code = reader.load(path);
        if (result.code == XmiReader::FileNotRead) {
            result.fileMissing = true;
            result.missing = LoadResult::Unreadable;
        }
        result.unresolvedRelations = static_cast<int>(reader.unresolvedRelations());
        if (!result.fileMissing && reader.elementCount() == 0) {
            result.notAModel = true;
            result.noModel = LoadResult::NeitherPetalNorXml;
        }
        // Nothing was built: the space stays as the caller had it.
        if (result.failed())
            return result;
        generateDiagrams(space, strings, reader.ownership().packageOf, reader.ownership().modelName, result);
        space.fitDiagrams();
        space.wrapRows();
        result.instancesCut = space.tree().instancesCut;
        noteReadInPart();
        return result;
    }

    RoseMdl reader(strings);
    reader.setProgressView(view.get());
    result.code = reader.load(nullptr, path.c_str());
    if (result.code == RoseMdl::FileNotRead) {
        result.fileMissing = true;
        result.missing = LoadResult::Unreadable;
        reader.clear();
        return result;
    }
    // Text without a petal header is still a model when records were read from it.
    if (!reader.hasPetalHeader() && reader.classCount() == 0 && reader.diagramCount() == 0) {
        result.notAModel = true;
        result.noModel = LoadResult::NeitherPetalNorXml;
        // Petal text of another kind (a unit of another tool, a fragment): said by its kind.
        if (!reader.firstObjectKind().empty()) {
            result.noModel = LoadResult::NotPetal;
            result.firstObjectKind = reader.firstObjectKind();
        }
        reader.clear();
        return result;
    }
    result.unitsRead = static_cast<int>(reader.unitsRead());
    result.missingUnits = reader.missingUnits();
    if (beforeBuild)
        beforeBuild();
    RoseBuilder builder(reader, space, strings, result);
    builder.build();
    // Classes of the root categories are the model's, which is named after the file.
    generateDiagrams(space, strings, builder.packageOf(), std::filesystem::path(path).stem().string(), result);
    builder.showUnheldInteractions();
    space.fitDiagrams();
    space.wrapRows();
    result.instancesCut = space.tree().instancesCut;
    reader.clear();
    noteReadInPart();
    return result;
}

} // namespace

} // namespace talmo
