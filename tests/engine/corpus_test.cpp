// The shared corpus of real models through the whole loading, reader and space building:
// every file gives a model, the classifiers the reader found become objects, the diagrams
// stand in the space, and no diagram appears inside one of its own appearances (real files
// have sub-diagrams whose lifelines show their own owner), every diagram's elements stand
// inside its plane apart, and files without diagrams get diagrams that show all their classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/modelloader.h"
#include "platform/logdirectory.h"
#include "reader/rosemdl.h"
#include "reader/stringlist.h"
#include "space/space.h"
#include "support/tempdir.h"
#include "uml/diagramfit.h"
#include "uml/iuobject.h"
#include "uml/iuodiagram.h"
#include "uml/uofigure.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

namespace fs = std::filesystem;

const fs::path corpus(TALMO_CORPUS);

std::vector<std::string> corpusFiles(const char* folder)
{
    std::vector<std::string> files;
    if (!fs::exists(corpus / folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / folder))
        if (entry.is_regular_file())
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool isClassifier(int type)
{
    return type == ObjectType::Class || type == ObjectType::UseCase || type == ObjectType::Actor;
}

struct Built {
    std::size_t classifiers = 0;
    std::size_t diagrams = 0;
    std::size_t placedDiagrams = 0;
    std::size_t generalizations = 0; // counted at their subclass end
};

// Every element on a diagram stands inside the diagram's plane, and its name box (a figure's
// shape) covers no other unless the two covered each other in the file (or stand on one spot,
// where the file gives no boxes); no two lifeline heads cover each other. Swimlanes stand
// behind the rest.
void expectDiagramsLegible(const Space& space)
{
    for (const SpaceEntry& entry : space.entries()) {
        const IUObject* diagram = entry.object->asObject();
        if (!diagram || (!isPlacedDiagramType(diagram->type()) && diagram->type() != ObjectType::SequenceDiagram))
            continue;
        const ObjectInstance* shown = diagram->instanceAt(0);
        if (!shown)
            continue;
        SCOPED_TRACE(diagram->name() ? diagram->name() : "");
        struct Placed {
            const ObjectInstance* instance;
            PlaneBox box;
            std::optional<PlaneBox> file;
            Vector3 offset;
        };
        std::vector<Placed> placed;
        for (const ChildLink& link : diagram->children()) {
            const ObjectInstance* element = IUObject::findInstance(link, shown);
            if (!element)
                continue;
            const std::optional<PlaneBox> box = DiagramFit::boxOnDiagram(*element, DiagramFit::lifelineLabel(*element));
            if (!box)
                continue;
            if (const auto* figure = dynamic_cast<const UOFigure*>(link.child); figure && figure->isBackdrop())
                continue;
            EXPECT_TRUE(box->inside(DiagramFit::planeHalf + 1e-3f))
                << link.child->name() << " stands outside its diagram: " << box->x0 << ", " << box->y0 << ", " << box->x1
                << ", " << box->y1;
            placed.push_back({element, *box, space.diagramFit().fileBox(diagram, link.child, link.appearance), link.offset});
        }
        const bool sequence = diagram->type() == ObjectType::SequenceDiagram;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const Placed& a = placed[i];
                const Placed& b = placed[j];
                if (!a.box.overlaps(b.box))
                    continue;
                const bool samePlace = std::abs(a.offset.x - b.offset.x) < 1e-4f && std::abs(a.offset.y - b.offset.y) < 1e-4f;
                const bool inFile = !sequence && a.file && b.file ? a.file->overlaps(*b.file) : samePlace;
                EXPECT_TRUE(inFile) << a.instance->owner->name() << " covers " << b.instance->owner->name();
            }
        }
    }
}

// Counts what the space holds and checks every appearance: a finite place, and for a
// diagram (or package) no appearance of its own above it, which would nest without end.
Built inspect(const Space& space)
{
    expectDiagramsLegible(space);
    Built built;
    for (const SpaceEntry& entry : space.entries()) {
        const IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        const int type = object->type();
        if (isClassifier(type))
            ++built.classifiers;
        // Packages are diagram kinds too, shown on the diagrams of Rose models by their
        // category views: not counted among the diagrams.
        if (isDiagramType(type) && type != ObjectType::Package) {
            ++built.diagrams;
            if (space.isPlaced(object)) {
                ++built.placedDiagrams;
                EXPECT_GT(object->instanceCount(), 0u) << object->name();
            }
        }
        for (const IURelation* relation : object->relations())
            if (relation->type() == ObjectType::Generalization && relation->from() == object)
                ++built.generalizations;
        for (const ObjectInstance* instance : object->instances()) {
            EXPECT_TRUE(std::isfinite(instance->position.x) && std::isfinite(instance->position.y) &&
                        std::isfinite(instance->position.z));
            if (isDiagramType(type)) {
                EXPECT_FALSE(IUObject::appearsAbove(instance->parent, object))
                    << (object->name() ? object->name() : "") << " appears inside its own appearance";
            }
        }
    }
    return built;
}

class CorpusLoading : public testing::Test {
protected:
    CorpusLoading() { platform::setLogDirectory(logDir.path().string()); }
    ~CorpusLoading() override { platform::setLogDirectory(""); }

    test::TempDir logDir;
};

TEST_F(CorpusLoading, EveryRoseFileBuildsWhatItsReaderFinds)
{
    const std::vector<std::string> files = corpusFiles("mdl");
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << corpus;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::size_t classes = 0, diagrams = 0;
        {
            StringList strings;
            RoseMdl reader(strings);
            reader.load(nullptr, file.c_str());
            classes = reader.classCount();
            diagrams = reader.diagramCount();
        }
        Space space;
        StringList strings;
        const LoadResult result = loadModel(file, space, strings);
        EXPECT_EQ(result.reader, LoadResult::Rose);
        EXPECT_FALSE(result.failed()) << loadFailureText(file, result);
        // Whole files are not taken for cut ones.
        EXPECT_NE(result.code, RoseMdl::Unfinished);
        const Built built = inspect(space);
        // Every classifier the reader found is built; a lifeline whose object names no class
        // adds a class of its own.
        EXPECT_GE(built.classifiers, classes);
        // Models whose classes stand on no class or use case diagram get diagrams made for them.
        EXPECT_LE(built.diagrams, diagrams + static_cast<std::size_t>(result.generatedDiagrams));
        if (built.diagrams > 0) {
            EXPECT_GT(built.placedDiagrams, 0u);
        }
        space.clear();
    }
}

// Counts the records of each kind of diagram in a text.
std::map<int, std::size_t> diagramRecords(const std::string& text)
{
    static const std::pair<const char*, int> kinds[] = {
        {"(object ClassDiagram \"", ObjectType::ClassDiagram},
        {"(object UseCaseDiagram \"", ObjectType::UseCaseDiagram},
        {"(object InteractionDiagram \"", ObjectType::SequenceDiagram},
        {"(object State_Diagram \"", ObjectType::StateDiagram},
        {"(object ActivityDiagram \"", ObjectType::ActivityDiagram},
        {"(object Module_Diagram \"", ObjectType::ComponentDiagram},
        {"(object Process_Diagram \"", ObjectType::DeploymentDiagram},
        {"(object ObjectDiagram \"", ObjectType::ClassDiagram}, // a collaboration drawn with its objects
    };
    std::map<int, std::size_t> counts;
    for (const auto& [keyword, type] : kinds)
        for (std::size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1))
            ++counts[type];
    return counts;
}

// The diagram kind a Rose diagram record becomes.
int typeOfKind(int kind)
{
    switch (kind) {
    case Diagram::KindClass: return ObjectType::ClassDiagram;
    case Diagram::KindUseCase: return ObjectType::UseCaseDiagram;
    case Diagram::KindInteraction: return ObjectType::SequenceDiagram;
    case Diagram::KindState: return ObjectType::StateDiagram;
    case Diagram::KindActivity: return ObjectType::ActivityDiagram;
    case Diagram::KindComponent: return ObjectType::ComponentDiagram;
    case Diagram::KindDeployment: return ObjectType::DeploymentDiagram;
    case Diagram::KindObject: return ObjectType::ClassDiagram;
    default: return ObjectType::Package;
    }
}

// Every diagram record of every Rose model is built as a diagram of its kind and shown:
// counted per kind from the file's text, or for a model kept in units from what the reader
// found in the model and its units.
TEST_F(CorpusLoading, EveryRoseDiagramIsBuiltAndShownAsItsKind)
{
    std::vector<std::string> models;
    for (const fs::path& folder : {corpus / "mdl", corpus.parent_path() / "corpus2" / "mdl"})
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".mdl")
                    models.push_back(entry.path().string());
    if (models.empty())
        GTEST_SKIP() << "no corpus at " << corpus;
    std::sort(models.begin(), models.end());
    std::map<int, std::size_t> total;
    for (const std::string& model : models) {
        SCOPED_TRACE(model);
        std::map<int, std::size_t> inFile;
        {
            StringList strings;
            RoseMdl reader(strings);
            reader.load(nullptr, model.c_str());
            if (reader.unitsRead() == 0) {
                inFile = diagramRecords(test::readFile(model));
            } else {
                for (std::size_t i = 0; i < reader.diagramCount(); ++i)
                    ++inFile[typeOfKind(reader.diagramAt(i)->kind())];
            }
        }
        Space space;
        StringList strings;
        const LoadResult result = loadModel(model, space, strings);
        std::map<int, std::size_t> built;
        for (const SpaceEntry& entry : space.entries()) {
            const IUObject* object = entry.object->asObject();
            const auto* diagram = dynamic_cast<const IUODiagram*>(object);
            if (!diagram || diagram->generated || object->type() == ObjectType::Package)
                continue;
            ++built[object->type()];
            EXPECT_GT(object->instanceCount(), 0u) << object->name() << " is not shown";
        }
        EXPECT_EQ(built, inFile);
        for (const auto& [type, count] : built)
            total[type] += count;
        space.clear();
    }
    // The corpus holds every kind.
    for (const int type : {ObjectType::StateDiagram, ObjectType::ActivityDiagram, ObjectType::ComponentDiagram,
                           ObjectType::DeploymentDiagram})
        EXPECT_GT(total[type], 0u) << type;
}

// Models kept in controlled units: every unit beside the model is read, and every class or use
// case diagram with a view, in the model or its units, stands in the rows with its elements.
TEST_F(CorpusLoading, ModelsInControlledUnitsShowTheirUnitsDiagrams)
{
    struct Case {
        const char* model;
        std::size_t units;
    };
    const Case cases[] = {{"emf_Ecore.mdl", 1},
                          {"emf_XSD.mdl", 1},
                          {"uml2_UML2.mdl", 4},
                          {"dtp_SQLModel.mdl", 10},
                          {"wtp_j2ee.mdl", 13}};
    if (!fs::exists(corpus / "mdl" / cases[0].model))
        GTEST_SKIP() << "no corpus at " << corpus;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const std::string file = (corpus / "mdl" / c.model).string();
        std::size_t diagramsWithViews = 0;
        {
            StringList strings;
            RoseMdl reader(strings);
            reader.load(nullptr, file.c_str());
            for (std::size_t i = 0; i < reader.diagramCount(); ++i) {
                const Diagram* diagram = reader.diagramAt(i);
                if ((diagram->kind() == Diagram::KindClass || diagram->kind() == Diagram::KindUseCase) &&
                    diagram->viewCount() > 0)
                    ++diagramsWithViews;
            }
        }
        Space space;
        StringList strings;
        const LoadResult result = loadModel(file, space, strings);
        EXPECT_EQ(static_cast<std::size_t>(result.unitsRead), c.units);
        EXPECT_TRUE(result.missingUnits.empty());
        std::size_t shownWithElements = 0;
        for (const SpaceEntry& entry : space.entries()) {
            const IUObject* object = entry.object->asObject();
            if (object && (object->type() == ObjectType::ClassDiagram || object->type() == ObjectType::UseCaseDiagram) &&
                space.isPlaced(object) && object->instanceCount() > 0 && !object->children().empty())
                ++shownWithElements;
        }
        EXPECT_GT(diagramsWithViews, c.units);
        EXPECT_EQ(shownWithElements, diagramsWithViews);
        space.clear();
    }
}

// The top-level diagram appearances whose planes share room: each stands in a 50 by 50 square
// (times its scale) around its place, and rows keep them apart.
std::vector<std::string> overlappingTopLevelDiagrams(const Space& space)
{
    std::vector<const ObjectInstance*> diagrams;
    for (const SpaceEntry& entry : space.entries())
        if (const IUObject* object = entry.object->asObject(); object && isDiagramType(object->type()))
            for (const ObjectInstance* instance : object->instances())
                if (!instance->parent)
                    diagrams.push_back(instance);
    std::vector<std::string> overlaps;
    for (std::size_t i = 0; i < diagrams.size(); ++i)
        for (std::size_t j = i + 1; j < diagrams.size(); ++j) {
            const Vector3 d = diagrams[i]->position - diagrams[j]->position;
            const float room = 50.0f * std::min(diagrams[i]->scale, diagrams[j]->scale);
            if (std::abs(d.x) < room && std::abs(d.y) < room && std::abs(d.z) < room)
                overlaps.push_back(std::string(diagrams[i]->owner->name() ? diagrams[i]->owner->name() : "") + " / " +
                                   (diagrams[j]->owner->name() ? diagrams[j]->owner->name() : ""));
        }
    return overlaps;
}

// An attribute's value within a tag that starts at `at`; empty when the tag has none.
std::string attributeIn(const std::string& text, std::size_t at, const char* name)
{
    const std::size_t end = text.find('>', at);
    const std::size_t found = text.find(std::string(" ") + name + "=\"", at);
    if (found == std::string::npos || found > end)
        return {};
    const std::size_t from = found + std::strlen(name) + 3;
    return text.substr(from, text.find('"', from) - from);
}

// The diagram elements of the file, read straight from its text: the id of the diagram that
// holds each, and its subject.
std::vector<std::pair<std::string, std::string>> diagramElementSubjects(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> subjects;
    std::string diagram;
    for (std::size_t at = text.find("<UML:Diagram"); at != std::string::npos; at = text.find("<UML:Diagram", at + 1)) {
        if (text.compare(at, 20, "<UML:DiagramElement ") == 0)
            subjects.emplace_back(diagram, attributeIn(text, at, "subject"));
        else if (text.compare(at, 13, "<UML:Diagram ") == 0)
            diagram = attributeIn(text, at, "xmi.id");
    }
    return subjects;
}

TEST_F(CorpusLoading, EveryXmiFileLoads)
{
    const std::vector<std::string> files = corpusFiles("xmi");
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << corpus;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Space space;
        StringList strings;
        const LoadResult result = loadModel(file, space, strings);
        EXPECT_EQ(result.reader, LoadResult::Xmi);
        EXPECT_FALSE(result.failed()) << loadFailureText(file, result);
        EXPECT_EQ(result.code, 0);
        const Built built = inspect(space);
        // Every file that writes classes, in any of the XMI 1.x forms, shows some.
        const std::string text = test::readFile(file);
        if (text.find("<UML:Class ") != std::string::npos || text.find("<Foundation.Core.Class ") != std::string::npos ||
            text.find("<Class ") != std::string::npos) {
            EXPECT_GT(built.classifiers, 0u);
        }
        // Every file here that writes generalization elements has some between built classes.
        if (text.find("<UML:Generalization ") != std::string::npos) {
            EXPECT_GT(built.generalizations, 0u);
        }
        // Whatever stands top level has a spot of its own, and every sequence diagram shows.
        std::set<std::tuple<float, float, float>> spots;
        for (const SpaceEntry& entry : space.entries()) {
            const IUObject* object = entry.object->asObject();
            if (!object)
                continue;
            const char* name = object->name() ? object->name() : "(no name)";
            for (const ObjectInstance* instance : object->instances()) {
                if (!instance->parent) {
                    const Vector3& p = instance->position;
                    EXPECT_TRUE(spots.insert({p.x, p.y, p.z}).second) << name << " shares its spot";
                }
            }
            if (object->type() == ObjectType::SequenceDiagram) {
                EXPECT_GT(object->instanceCount(), 0u) << name;
            }
        }
        // Every diagram the file writes is built as its kind and shown: counted per kind from
        // the diagram types in the text (Enterprise Architect's package, object, custom and
        // composite structure diagrams are class diagrams).
        static const std::pair<const char*, int> types[] = {
            {"ClassDiagram", ObjectType::ClassDiagram},         {"PackageDiagram", ObjectType::ClassDiagram},
            {"ObjectDiagram", ObjectType::ClassDiagram},        {"CustomDiagram", ObjectType::ClassDiagram},
            {"CompositeStructureDiagram", ObjectType::ClassDiagram}, {"UseCaseDiagram", ObjectType::UseCaseDiagram},
            {"SequenceDiagram", ObjectType::SequenceDiagram},   {"StatechartDiagram", ObjectType::StateDiagram},
            {"ActivityDiagram", ObjectType::ActivityDiagram},   {"ComponentDiagram", ObjectType::ComponentDiagram},
            {"DeploymentDiagram", ObjectType::DeploymentDiagram},
        };
        std::map<int, std::size_t> written, shownKinds;
        for (const auto& [type, kind] : types) {
            const std::string attribute = std::string("diagramType=\"") + type + "\"";
            for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1))
                ++written[kind];
        }
        if (!written.empty()) {
            for (const SpaceEntry& entry : space.entries()) {
                const auto* diagram = dynamic_cast<const IUODiagram*>(entry.object.get());
                if (diagram && !diagram->generated && diagram->type() != ObjectType::Package &&
                    diagram->instanceCount() > 0 && diagram->key() &&
                    text.find(std::string("xmi.id=\"") + diagram->key() + "\"") != std::string::npos)
                    ++shownKinds[diagram->type()];
            }
            EXPECT_EQ(shownKinds, written);
        }
        // Every diagram can be seen on its own.
        const std::vector<std::string> overlaps = overlappingTopLevelDiagrams(space);
        EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps, first: " << overlaps.front();
        // Every classifier that a built diagram shows has an instance.
        for (const auto& [diagramId, subject] : diagramElementSubjects(text)) {
            IUML* diagram = space.findByKey(diagramId.c_str());
            IUML* shown = space.findByKey(subject.c_str());
            const IUObject* object = shown ? shown->asObject() : nullptr;
            if (diagram && diagram->asObject() && isDiagramType(diagram->asObject()->type()) && object &&
                isClassifier(object->type())) {
                EXPECT_GT(object->instanceCount(), 0u) << subject << " " << (object->name() ? object->name() : "");
            }
        }
        space.clear();
    }
}

TEST_F(CorpusLoading, ClassesOfFilesWithoutDiagramsStandOnGeneratedOnes)
{
    // An export without diagram elements (ArgoUML keeps its diagrams in separate files).
    for (const char* name : {"NCIP_cacore-sdk_SDKArgoTemplate.uml"}) {
        const fs::path file = corpus / "xmi" / name;
        if (!fs::exists(file))
            GTEST_SKIP() << "no corpus file " << file;
        SCOPED_TRACE(name);
        Space space;
        StringList strings;
        const LoadResult result = loadModel(file.string(), space, strings);
        EXPECT_GT(result.generatedDiagrams, 0);
        std::size_t classes = 0;
        for (const SpaceEntry& entry : space.entries()) {
            const IUObject* object = entry.object->asObject();
            if (!object || object->type() != ObjectType::Class)
                continue;
            ++classes;
            EXPECT_GT(object->instanceCount(), 0u) << object->name();
        }
        EXPECT_GT(classes, 0u);
        space.clear();
    }
}

} // namespace
} // namespace talmo
