#include "engine/rosebuilder.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include "reader/docobject.h"
#include "reader/idocument.h"
#include "reader/stringlist.h"
#include "space/layout.h"
#include "space/sequencediagramrow.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"
#include "uml/uodusecase.h"
#include "uml/uofigure.h"
#include "uml/uomember.h"
#include "uml/uonote.h"
#include "uml/uopacket.h"
#include "uml/uousecase.h"
#include "uml/urassociation.h"
#include "uml/urattachment.h"
#include "uml/urgeneralization.h"
#include "uml/urtransition.h"

namespace talmo {

namespace {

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
    case Diagram::KindState: return std::make_unique<UODClass>(ObjectType::StateDiagram);
    case Diagram::KindActivity: return std::make_unique<UODClass>(ObjectType::ActivityDiagram);
    case Diagram::KindComponent: return std::make_unique<UODClass>(ObjectType::ComponentDiagram);
    case Diagram::KindDeployment: return std::make_unique<UODClass>(ObjectType::DeploymentDiagram);
    case Diagram::KindObject: return std::make_unique<UODClass>();
    default: return std::make_unique<UOPacket>();
    }
}

// State and activity diagrams stand in the use case row, as use case diagrams do.
bool inUseCaseRow(int kind)
{
    return kind == Diagram::KindUseCase || kind == Diagram::KindState || kind == Diagram::KindActivity;
}

UOFigure::Form formOf(DiagramView::Figure figure)
{
    using Form = UOFigure::Form;
    switch (figure) {
    case DiagramView::FigureInitial: return Form::Initial;
    case DiagramView::FigureFinal: return Form::Final;
    case DiagramView::FigureChoice: return Form::Choice;
    case DiagramView::FigureHistory: return Form::History;
    case DiagramView::FigureActionState: return Form::ActionState;
    case DiagramView::FigureDecision: return Form::Decision;
    case DiagramView::FigureBar: return Form::Bar;
    case DiagramView::FigureSwimlane: return Form::Swimlane;
    case DiagramView::FigureComponent: return Form::Component;
    case DiagramView::FigureNode: return Form::Node;
    case DiagramView::FigureState:
    case DiagramView::NoFigure: break;
    }
    return Form::State;
}

// The views with each swimlane given the band it covers: across, from its left edge (its place,
// else the previous lane's right edge) for its width, as the file lays lanes side by side; a
// lane whose figures all stand outside that span covers them instead. Down, the whole diagram.
std::vector<DiagramView> withSwimlaneBands(const std::vector<DiagramView>& views)
{
    constexpr float laneWidth = 450.0f, margin = 40.0f;
    std::vector<DiagramView> placed = views;
    float top = 0.0f, bottom = 0.0f;
    bool any = false;
    for (const DiagramView& view : views) {
        if (view.figure == DiagramView::FigureSwimlane)
            continue;
        const float half = 0.5f * std::max(view.height, 80.0f);
        top = any ? std::min(top, view.location.y - half) : view.location.y - half;
        bottom = any ? std::max(bottom, view.location.y + half) : view.location.y + half;
        any = true;
    }
    top = std::max(0.0f, top - margin);
    bottom += margin;
    float nextLeft = 0.0f;
    for (DiagramView& lane : placed) {
        if (lane.figure != DiagramView::FigureSwimlane)
            continue;
        float left = lane.location.x > 0.0f ? lane.location.x : nextLeft;
        float right = left + (lane.width > 0.0f ? lane.width : laneWidth);
        float low = std::numeric_limits<float>::max(), high = -low;
        bool inside = false;
        for (const DiagramView& view : views) {
            if (lane.id == 0 || view.parentId != lane.id || view.figure == DiagramView::FigureSwimlane)
                continue;
            const float half = 0.5f * std::max(view.width, 160.0f);
            low = std::min(low, view.location.x - half - margin);
            high = std::max(high, view.location.x + half + margin);
            inside = inside || (view.location.x >= left && view.location.x <= right);
        }
        if (low <= high && !inside) {
            left = low;
            right = high;
        }
        nextLeft = right;
        lane.location = {(left + right) * 0.5f, (top + bottom) * 0.5f, 0.0f};
        lane.width = right - left;
        lane.height = bottom - top;
    }
    return placed;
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

} // namespace

class RoseBuilder::Builder {
public:
    Builder(IDocument& document, Space& space, StringList& strings, LoadResult& result)
        : m_document(document), m_space(space), m_strings(strings), m_result(result) {}

    void build()
    {
        // Looked up by name no more: its space goes to the classes and instances.
        m_document.releaseClassNameIndex();
        buildClasses();
        buildDiagrams();
        buildRelations();
        attachSubDiagrams();
    }

    // The category that holds each classifier built from the model's sub-categories and units,
    // for diagrams made for a model that shows its classes on no diagram. The packages are
    // name holders only; they are not added to the space.
    DiagramGenerator::PackageOf packageOf()
    {
        DiagramGenerator::PackageOf packageOf;
        std::unordered_map<std::string_view, IUObject*> byKey;
        // In document order, so that a package is named after its first classifier.
        for (std::size_t i = 0; const Classes* classifier = m_document.classAt(i); ++i) {
            IUObject* object = builtObject(classifier);
            if (!classifier->packageKey() || !object)
                continue;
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
        SequenceDiagramRow row(m_space, [this] { return layout::middleOutX(m_classPlaces++); });
        for (std::size_t i = 0; i < m_document.diagramCount(); ++i) {
            const Diagram* diagram = m_document.diagramAt(i);
            if (diagram->kind() != Diagram::KindInteraction && !m_owned.contains(diagram))
                continue;
            const auto holder = m_holders.find(diagram);
            if (auto found = m_diagramObjects.find(diagram); found != m_diagramObjects.end())
                row.placeIfUnshown(found->second, holder == m_holders.end() ? nullptr : holder->second);
        }
        row.nameSharedTitles();
    }

private:
    template <typename Object>
    Object* add(std::unique_ptr<Object> object)
    {
        return static_cast<Object*>(m_space.add(std::move(object)));
    }

    // The object built for the classifier; null for none.
    IUObject* builtObject(const Classes* classifier) const
    {
        return classifier && classifier->order() < m_classObjects.size() ? m_classObjects[classifier->order()]
                                                                          : nullptr;
    }

    IUObject* objectOf(const Classes* classifier, const char* name, int type) const
    {
        if (IUObject* built = builtObject(classifier))
            return built;
        return m_space.findObject(name, type);
    }

    void buildClasses()
    {
        m_classObjects.resize(m_document.classCount());
        for (std::size_t i = 0; Classes* classifier = m_document.classAt(i); ++i) {
            auto element = makeElement(*classifier);
            element->setName(classifier->name());
            IUObject* object = add(std::move(element));
            m_classObjects[classifier->order()] = object;
            object->reserveChildren(classifier->attributes().size() + classifier->operations().size());
            for (const auto& [members, type] : {std::pair{&classifier->attributes(), ObjectType::Attribute},
                                                std::pair{&classifier->operations(), ObjectType::Operation}}) {
                for (const ClassMember& member : *members) {
                    auto made = std::make_unique<UOMember>(type);
                    made->setName(member.name);
                    made->setVisibility(member.visibility);
                    m_space.attach(add(std::move(made)), object, {}, {});
                }
            }
            // Nothing reads the member lists again, and the space's objects for a large model's
            // members would otherwise stand beside them at the peak of the load.
            classifier->releaseMembers();
        }
    }

    void buildDiagrams()
    {
        std::size_t useCasePlaces = 0;
        for (std::size_t i = 0; i < m_document.diagramCount(); ++i) {
            Diagram* diagram = m_document.diagramAt(i);
            auto made = makeDiagram(diagram->kind());
            made->setName(diagram->name());
            IUObject* object = add(std::move(made));
            m_diagramObjects[diagram] = object;

            if (diagram->kind() == Diagram::KindInteraction) {
                buildInteraction(*diagram, static_cast<UODSequence&>(*object));
                continue;
            }
            placeViews(*diagram, *object);
            diagram->releaseViews(); // read no further, as the members
            // A state machine's diagram that a classifier holds hangs below it.
            if (const Classes* owner = m_document.findClassByQuid(diagram->ownerQuid());
                owner && builtObject(owner)) {
                m_ownedDiagrams.push_back({diagram, owner});
                m_owned.insert(diagram);
                continue;
            }
            const bool upper = inUseCaseRow(diagram->kind());
            std::size_t& places = upper ? useCasePlaces : m_classPlaces;
            const float x = layout::middleOutX(places++);
            const float y = upper ? layout::useCaseRowY
                            : diagram->kind() == Diagram::KindOther ? layout::lowerRowY
                                                                    : layout::classRowY;
            m_space.placeTopLevel(object, {x, y, 0}, {layout::diagramTilt, 0, 0});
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
        const bool lanes = std::any_of(diagram.views().begin(), diagram.views().end(), [](const DiagramView& view) {
            return view.figure == DiagramView::FigureSwimlane;
        });
        const std::vector<DiagramView> views = lanes ? withSwimlaneBands(diagram.views()) : diagram.views();
        float maxX = 0.0f, maxY = 0.0f;
        for (const DiagramView& view : views) {
            const bool lane = view.figure == DiagramView::FigureSwimlane;
            maxX = std::max(maxX, view.location.x + (lane ? 0.5f * view.width : 0.0f));
            maxY = std::max(maxY, view.location.y + (lane ? 0.5f * view.height : 0.0f));
        }
        const float width = std::max(maxX, referenceWidth), height = std::max(maxY, referenceHeight);
        // The objects of the views by their at-sign numbers, for the lines between them.
        absl::flat_hash_map<long, IUObject*> byView;
        for (const DiagramView& view : views) {
            const Vector3 at(2 * elementHalfArea * view.location.x / width - elementHalfArea,
                             elementHalfArea - 2 * elementHalfArea * view.location.y / height, 0);
            IUObject* built = builtObject(view.classifier);
            IUObject* element = view.note                                  ? noteOf(view)
                                : view.package                             ? packageOf(view)
                                : view.object                              ? objectOf(view)
                                : view.figure != DiagramView::NoFigure     ? figureOf(view, object)
                                : built                                    ? built
                                : view.label ? m_space.findObject(view.label, lookupType(view.classifier))
                                             : nullptr;
            if (element) {
                if (view.id != 0)
                    byView.try_emplace(view.id, element);
                m_space.attach(element, &object, at, {});
                // A swimlane's band in the plane, in the units of its scale on the diagram.
                if (view.figure == DiagramView::FigureSwimlane)
                    if (const ChildLink* link = object.findChildLink(element); link && link->factor > 0.0f)
                        static_cast<UOFigure*>(element)->setBand({elementHalfArea * view.width / width / link->factor,
                                                                  elementHalfArea * view.height / height / link->factor});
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
        connectViews(diagram, byView);
    }

    // An object view's object: a box named "object : Class", underlined, one per object (a
    // view whose object is not found gets one of its own).
    IUObject* objectOf(const DiagramView& view)
    {
        const DocObject* shown = view.quidu ? m_document.findObjectByQuid(view.quidu) : nullptr;
        IUObject* own = nullptr;
        IUObject*& made = shown ? m_objects[shown] : own;
        if (made)
            return made;
        const char* name = shown ? shown->name() : view.label;
        std::string text = IUML::showsLabel(name) ? std::string(name) : std::string();
        if (shown && shown->classifier && shown->classifier->name())
            text += (text.empty() ? ": " : " : ") + std::string(shown->classifier->name());
        auto box = std::make_unique<UOClass>();
        box->setName(m_strings.intern(text));
        box->setUnderlined(true);
        if (view.quidu)
            box->setKey(view.quidu);
        made = add(std::move(box));
        return made;
    }

    // A figure view's element: one per element shown (by the view's quidu), made the first time
    // a view shows it; a swimlane, a view that names no element, and a second view of an element
    // on one diagram (each with lines of its own) get one of their own.
    IUObject* figureOf(const DiagramView& view, const IUObject& diagram)
    {
        const bool own = !view.quidu || view.figure == DiagramView::FigureSwimlane;
        IUObject** shared = own ? nullptr : &m_figures[view.quidu];
        if (shared && *shared) {
            if (!diagram.findChildLink(*shared))
                return *shared;
            shared = nullptr;
        }
        auto made = std::make_unique<UOFigure>(formOf(view.figure));
        made->setName(view.label);
        made->setUpright(view.upright);
        if (view.quidu)
            made->setKey(view.quidu);
        IUObject* figure = add(std::move(made));
        if (shared)
            *shared = figure;
        return figure;
    }

    // The lines drawn between the diagram's views: transitions with their labels, notes'
    // attachments, components' dependencies and nodes' connections. A line the model shows on
    // several diagrams is one relation.
    void connectViews(const Diagram& diagram, const absl::flat_hash_map<long, IUObject*>& byView)
    {
        for (const Diagram::Connector& connector : diagram.connectors()) {
            const auto from = byView.find(connector.fromId);
            const auto to = byView.find(connector.toId);
            if (from == byView.end() || to == byView.end()) {
                ++m_result.unresolvedRelations;
                continue;
            }
            if (connector.quid && !m_connectorsMade.insert({connector.quid, from->second, to->second}).second)
                continue;
            std::unique_ptr<IURelation> made;
            switch (connector.kind) {
            case Diagram::Connector::Transition: made = std::make_unique<URTransition>(); break;
            case Diagram::Connector::Attachment: made = std::make_unique<URAttachment>(); break;
            case Diagram::Connector::Dependency:
                made = std::make_unique<IURelation>();
                made->setType(ObjectType::Dependency);
                break;
            case Diagram::Connector::Connection:
                made = std::make_unique<URAssociation>();
                made->setType(ObjectType::Association);
                break;
            }
            made->setName(connector.label);
            made->setFrom(from->second);
            made->setTo(to->second);
            if (made->connect())
                made.release();
        }
    }

    // A note view's note: one object per view, named by its text on one line.
    IUObject* noteOf(const DiagramView& view)
    {
        auto made = std::make_unique<UONote>();
        const std::string_view text = view.label ? std::string_view(view.label) : std::string_view();
        made->setText(text);
        made->setName(m_strings.intern(UONote::oneLine(text)));
        return add(std::move(made));
    }

    // The package a category view shows, made the first time one shows it: named after the
    // category (the last part of the view's "Logical View::Sales"), one per category.
    IUObject* packageOf(const DiagramView& view)
    {
        const std::string_view key = view.quidu ? std::string_view(view.quidu)
                                                : view.label ? std::string_view(view.label)
                                                             : std::string_view();
        if (key.empty())
            return nullptr;
        IUObject*& package = m_categoryPackages[key];
        if (!package) {
            auto made = std::make_unique<UOPacket>();
            std::string_view name = view.label ? std::string_view(view.label) : std::string_view();
            if (const std::size_t last = name.rfind("::"); last != std::string_view::npos)
                name.remove_prefix(last + 2);
            made->setName(m_strings.intern(name));
            if (view.quidu)
                made->setKey(view.quidu);
            package = add(std::move(made));
        }
        return package;
    }

    void buildRelations()
    {
        for (std::size_t i = 0; i < m_document.relationCount(); ++i) {
            const DocRelation* relation = m_document.relationAt(i);
            if (!relation)
                continue;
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
            // Read no further: the relations built would otherwise stand beside their records
            // at the peak of the load.
            m_document.releaseRelation(i);
        }
    }

    void attachSubDiagrams()
    {
        for (const auto& [diagram, owner] : m_ownedDiagrams) {
            m_holders.try_emplace(diagram, owner->name());
            m_space.attach(m_diagramObjects[diagram], builtObject(owner), {}, {});
        }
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

    IDocument& m_document; // its classifiers' member lists are released as they are built
    Space& m_space;
    std::size_t m_classPlaces = 0; // the class row's places so far, which the other rows share
    StringList& m_strings;
    LoadResult& m_result;
    // By the classifiers' order in the document: every classifier is built.
    std::vector<IUObject*> m_classObjects;
    absl::flat_hash_map<const Diagram*, IUObject*> m_diagramObjects;
    absl::flat_hash_map<const DocObject*, IUObject*> m_ownClasses; // of objects that name no class
    absl::flat_hash_map<const Diagram*, const char*> m_holders;    // the first classifier owning each
    std::vector<std::unique_ptr<UOPacket>> m_packages;
    // Packages shown by category views, by the category's quid (else its name).
    absl::flat_hash_map<std::string_view, IUObject*> m_categoryPackages;
    // The objects of collaborations' diagrams, by their records.
    absl::flat_hash_map<const DocObject*, IUObject*> m_objects;
    // The figures of state, activity, component and deployment diagrams, by the element's quid.
    absl::flat_hash_map<std::string_view, IUObject*> m_figures;
    // The lines between views made so far, by the model element's quid and their ends.
    absl::flat_hash_set<std::tuple<std::string_view, const IUObject*, const IUObject*>> m_connectorsMade;
    // State and activity diagrams a classifier's state machine holds, with the classifier.
    std::vector<std::pair<const Diagram*, const Classes*>> m_ownedDiagrams;
    absl::flat_hash_set<const Diagram*> m_owned;
};

RoseBuilder::RoseBuilder(IDocument& document, Space& space, StringList& strings, LoadResult& result)
    : m_builder(std::make_unique<Builder>(document, space, strings, result))
{
}

RoseBuilder::~RoseBuilder() = default;

void RoseBuilder::build()
{
    m_builder->build();
}

DiagramGenerator::PackageOf RoseBuilder::packageOf()
{
    return m_builder->packageOf();
}

void RoseBuilder::showUnheldInteractions()
{
    m_builder->showUnheldInteractions();
}

} // namespace talmo
