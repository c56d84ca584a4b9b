/*
 * Turns a built space and the result of its load into text, either lines for a person or a single
 * line of JSON for a program. Both reports only read the space. The summary counts the entries
 * first and then prints, leaving out lines that would have nothing to say. The dump needs two
 * passes: the first numbers the entries and the appearances of each object, the second writes them
 * out and gives those numbers wherever the space holds a pointer.
 */
#include "engine/modelreport.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "space/space.h"
#include "uml/iuodiagram.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"
#include "uml/urassociation.h"

namespace talmo {

namespace {

using Json = nlohmann::ordered_json;

// The XMI 2 flag counts only for plain XMI files: a project stays "argo" even when the XMI inside
// it is version 2.
const char* readerName(const LoadResult& result)
{
    if (result.reader == LoadResult::Argo)
        return "argo";
    if (result.reader == LoadResult::Xmi)
        return result.xmi2 ? "xmi2" : "xmi";
    return "rose";
}

// A float in the shortest form that reads back to the same float.
Json number(float value)
{
    // The shortest form of a float has at most nine digits besides sign, point and exponent, so 32
    // bytes always leave room for the terminator that strtod needs.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    // JSON numbers are doubles. Widening 0.1f directly would print 0.10000000149011612; going
    // through the text "0.1" gives the double that prints as 0.1.
    return std::strtod(text, nullptr);
}

Json vector(const Vector3& v)
{
    return Json::array({number(v.x), number(v.y), number(v.z)});
}

// A missing text becomes null, so that a reader of the dump can tell it from an empty one.
Json text(const char* value)
{
    return value ? Json(value) : Json(nullptr);
}

} // namespace

std::string infoReport(const std::string& file, const Space& space, const LoadResult& result, double loadMilliseconds)
{
    // An ordered map, so that the types are printed by ascending code and two reports can be
    // compared line by line.
    std::map<int, int> perType;
    int placed = 0;
    for (const SpaceEntry& entry : space.entries()) {
        ++perType[entry.object->type()];
        placed += entry.placed();
    }
    std::ostringstream out;
    out << "file: " << file << "\n"
        << "reader: " << readerName(result) << "\n";
    if (!result.format.empty())
        out << "format: " << result.format << "\n";
    out << "result: " << result.code << "\n";
    if (const std::string inPart = readInPartText(result); !inPart.empty())
        out << inPart << "\n";
    out << "objects: " << space.entries().size() << "\n";
    for (const auto& [type, count] : perType)
        out << "  " << type << " " << objectTypeText(type) << ": " << count << "\n";
    // Diagrams, then packages (which the loaders lay out as diagrams do), oldest first as the
    // model file lists them.
    const auto list = [&](bool packages) {
        for (auto it = space.entries().rbegin(); it != space.entries().rend(); ++it) {
            const IUObject* object = it->object->asObject();
            // The last test keeps one kind per call: with packages false it skips the packages,
            // with packages true it skips everything else.
            if (!object || !isDiagramType(object->type()) || (object->type() == ObjectType::Package) != packages)
                continue;
            int elements = 0;
            // Diagrams nested in a diagram are not counted as its elements, while a package counts
            // every child. Three classes and one sub-diagram give 3 for a diagram and 4 for a
            // package.
            for (const ChildLink& link : object->children())
                elements += !isDiagramType(link.child->type()) || packages;
            // Null for an object of another class, which is then printed without the generated
            // mark.
            const auto* diagram = dynamic_cast<const IUODiagram*>(object);
            out << "  " << objectTypeText(object->type()) << " " << (object->name() ? object->name() : "(no name)")
                << (diagram && diagram->generated ? " (generated)" : "") << ": " << elements << " elements, "
                << object->instanceCount() << " instances" << (it->placed() ? ", top level" : "") << "\n";
        }
    };
    out << "diagrams (placed: " << placed << "):\n";
    list(false);
    if (perType.contains(ObjectType::Package)) {
        out << "packages:\n";
        list(true);
    }
    if (result.unitsRead > 0 || !result.missingUnits.empty()) {
        out << "units: " << result.unitsRead << " read, " << result.missingUnits.size() << " missing\n";
        for (const std::string& missing : result.missingUnits)
            out << "  missing: " << missing << "\n";
    }
    if (result.outsideReferences > 0)
        out << "references to other files (not read): " << result.outsideReferences << "\n";
    out << "unresolved: " << result.unresolvedRelations << " relations, " << result.unresolvedViews << " views, "
        << result.unresolvedLifelines << " lifelines\n";
    // The limit in the result is 0 until a load fills it in, so the larger of the two values is
    // printed.
    if (result.instancesCut)
        out << "appearances: cut at " << IUObject::maxDiagramDepth << " levels of sub-diagrams, "
            << IUObject::maxInstancesOfOne << " of one element or "
            << std::max(IUObject::maxInstances, result.instanceLimit) << " in all\n";
    // Adding a half before the cast rounds to the nearest millisecond: 12.6 becomes 13.1 and
    // prints as 13.
    out << "load time: " << static_cast<long long>(loadMilliseconds + 0.5) << " ms\n";
    return out.str();
}

// A plane box as [x0, y0, x1, y1].
static Json boxJson(const PlaneBox& box)
{
    return Json::array({number(box.x0), number(box.y0), number(box.x1), number(box.y1)});
}

std::string dumpReport(const std::string& file, const Space& space, const LoadResult& result)
{
    // Filled completely before anything is written, because a child, a parent or a relation's end
    // may belong to an entry that comes later. The numbers follow the order of the entries, which
    // is also the order of the "objects" array, so a number in the dump is a position in that
    // array.
    std::unordered_map<const IUML*, std::size_t> indexOf;
    std::unordered_map<const ObjectInstance*, std::pair<std::size_t, std::size_t>> instanceIndex;
    std::size_t i = 0;
    for (const SpaceEntry& entry : space.entries()) {
        indexOf[entry.object.get()] = i;
        if (const IUObject* object = entry.object->asObject()) {
            std::size_t n = 0;
            // An appearance is known by two numbers, its object's and its own place among that
            // object's appearances; the parent references below use the same pair.
            for (const ObjectInstance* instance : object->instances())
                instanceIndex[instance] = {i, n++};
        }
        ++i;
    }
    // Gives null for a null pointer and for an item that is not an entry of the space, rather than
    // adding it to the map as operator[] would.
    auto indexJson = [&](const IUML* item) {
        const auto found = indexOf.find(item);
        return found == indexOf.end() ? Json(nullptr) : Json(found->second);
    };

    Json objects = Json::array();
    Json relations = Json::array();
    Json sequences = Json::array();
    // A relation can be met again under another object; this set lets it into the dump once, where
    // it is first met.
    std::unordered_set<const IURelation*> seen;
    for (const SpaceEntry& entry : space.entries()) {
        const IUML& item = *entry.object;
        Json object = {{"type", item.type()}, {"name", text(item.name())}, {"key", text(item.key())},
                       {"visibility", item.visibility()}};
        const IUObject* body = entry.object->asObject();
        // Made as empty arrays up front, so that an entry without an object body still dumps []
        // for both keys and not null.
        Json children = Json::array();
        Json instances = Json::array();
        if (body) {
            for (const ChildLink& link : body->children())
                children.push_back({{"object", indexJson(link.child)}, {"offset", vector(link.offset)},
                                    {"factor", number(link.factor)}});
            for (const ObjectInstance* instance : body->instances()) {
                // Stays null for an appearance without a parent, and for one whose parent was not
                // numbered in the first pass.
                Json parent = nullptr;
                if (instance->parent)
                    if (auto found = instanceIndex.find(instance->parent); found != instanceIndex.end())
                        parent = {{"object", found->second.first}, {"instance", found->second.second}};
                Json shown = {{"position", vector(instance->position)},
                              {"rotation", vector(instance->rotation)},
                              {"scale", number(instance->scale)},
                              {"visible", instance->visible}};
                // The key is left out when no box can be given, unlike "parent" and "label", which
                // are then null.
                if (const std::optional<PlaneBox> box =
                        DiagramFit::boxOnDiagram(*instance, DiagramFit::lifelineLabel(*instance)))
                    shown["box"] = boxJson(*box);
                shown["parent"] = parent;
                shown["label"] = text(instance->label);
                instances.push_back(std::move(shown));
            }
            for (const IURelation* relation : body->relations()) {
                // The type is tested first, so links are passed over without entering the set;
                // insert reports false for a relation already written.
                if (relation->type() == ObjectType::Link || !seen.insert(relation).second)
                    continue;
                // Null unless the relation is an association with at least one role named. With
                // only the first named, the pair is written as ["owner", null], so the position
                // still tells the end.
                Json roles = nullptr;
                if (const auto* association = dynamic_cast<const URAssociation*>(relation);
                    association && (association->fromRole() || association->toRole()))
                    roles = Json::array({text(association->fromRole()), text(association->toRole())});
                relations.push_back({{"type", relation->type()}, {"name", text(relation->name())},
                                     {"from", indexJson(relation->from())}, {"to", indexJson(relation->to())},
                                     {"roles", roles}});
            }
            if (const auto* sequence = dynamic_cast<const UODSequence*>(body)) {
                Json lifelines = Json::array();
                for (const auto& lifeline : sequence->lifelines()) {
                    Json messages = Json::array();
                    for (const auto& message : lifeline->messages)
                        messages.push_back({{"text", text(message->text)},
                                            {"returnText", text(message->returnText)},
                                            {"segment", message->segment}});
                    // Stays null when the diagram has no appearance, when the participant is not
                    // found in the first one, or when it has no box there.
                    Json head = nullptr;
                    for (const ObjectInstance* diagram : body->instances()) {
                        if (const ObjectInstance* participant = IUObject::findInstance(*lifeline->link, diagram))
                            if (const std::optional<PlaneBox> box = DiagramFit::boxOnDiagram(*participant, lifeline->name))
                                head = boxJson(*box);
                        break; // the newest appearance of the diagram
                    }
                    lifelines.push_back({{"participant", indexJson(lifeline->participant())},
                                         {"name", text(lifeline->name)},
                                         {"lengths", lifeline->lengths},
                                         {"destroyed", lifeline->destroyed},
                                         {"box", head},
                                         {"messages", messages}});
                }
                sequences.push_back({{"object", indexOf[body]}, {"lifelines", lifelines}});
            }
        }
        object["children"] = children;
        object["instances"] = instances;
        objects.push_back(object);
    }

    // The ordered JSON type keeps the keys as listed here, so equal spaces give equal text.
    const Json dump = {{"format", "talmo-space/1"}, {"file", file},           {"reader", readerName(result)},
                       {"result", result.code},     {"objects", objects},    {"relations", relations},
                       {"sequences", sequences}};
    // Texts that are not valid UTF-8 are written with replacement characters, not refused.
    return dump.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace talmo
