#include "engine/rosebuilder.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <absl/container/flat_hash_map.h>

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
#include "uml/uomember.h"
#include "uml/uonote.h"
#include "uml/uopacket.h"
#include "uml/uousecase.h"
#include "uml/urassociation.h"
#include "uml/urgeneralization.h"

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

} // namespace

class RoseBuilder::Builder {
public:
    Builder(const IDocument& document, Space& space, StringList& strings, LoadResult& result)
        : m_document(document), m_space(space), m_strings(strings), m_result(result) {}

    void build()
    {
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
        SequenceDiagramRow row(m_space, [this] { return layout::middleOutX(m_classPlaces++); });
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

    void buildDiagrams()
    {
        std::size_t useCasePlaces = 0;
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
            std::size_t& places = diagram->kind() == Diagram::KindUseCase ? useCasePlaces : m_classPlaces;
            const float x = layout::middleOutX(places++);
            const float y = diagram->kind() == Diagram::KindUseCase ? layout::useCaseRowY
                            : diagram->kind() == Diagram::KindClass  ? layout::classRowY
                                                                      : layout::lowerRowY;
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
            IUObject* element = view.note                       ? noteOf(view)
                                : view.package                  ? packageOf(view)
                                : built != m_classObjects.end() ? built->second
                                : view.label ? m_space.findObject(view.label, lookupType(view.classifier))
                                             : nullptr;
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

    const IDocument& m_document;
    Space& m_space;
    std::size_t m_classPlaces = 0; // the class row's places so far, which the other rows share
    StringList& m_strings;
    LoadResult& m_result;
    absl::flat_hash_map<const Classes*, IUObject*> m_classObjects;
    absl::flat_hash_map<const Diagram*, IUObject*> m_diagramObjects;
    absl::flat_hash_map<const DocObject*, IUObject*> m_ownClasses; // of objects that name no class
    absl::flat_hash_map<const Diagram*, const char*> m_holders;    // the first classifier owning each
    std::vector<std::unique_ptr<UOPacket>> m_packages;
    // Packages shown by category views, by the category's quid (else its name).
    absl::flat_hash_map<std::string_view, IUObject*> m_categoryPackages;
};

RoseBuilder::RoseBuilder(const IDocument& document, Space& space, StringList& strings, LoadResult& result)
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
