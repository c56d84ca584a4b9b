/*
 * Turns XMI elements for state machines, activities, comments, components and nodes into objects
 * of the space. Reading happens in two stages. While the file is read, figures and notes are made
 * at once, whereas machines, transitions, event names and comment targets are only recorded,
 * because they may name elements that come later. Afterwards buildStateMachines resolves the
 * recorded ids, lays the vertices out in a diagram and connects the transitions, and
 * connectComments ties notes to what they annotate. The open elements link the stages: a nested
 * vertex, transition or guard finds its machine or transition through them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "reader/stringlist.h"
#include "reader/xmi/xmimapping.h"
#include "reader/xmi/xmimappingparts.h"
#include "space/layout.h"
#include "space/space.h"
#include "uml/umlcodes.h"
#include "uml/uodclass.h"
#include "uml/uofigure.h"
#include "uml/uonote.h"
#include "uml/urattachment.h"
#include "uml/urtransition.h"

// State machines and activities, comments, components and nodes of XMI 1.x and 2: the
// readers of both versions tell the element's kind and hand its parts over here. A machine's
// diagram is made at the end of the file, when its transitions tell the order of its states.

namespace talmo {

namespace {

using xmiparts::enclosing;
using xmiparts::forEachId;
using xmiparts::is;
using Form = UOFigure::Form;

// The element's own name: after its namespace prefix and any XMI 1.0 package path.
std::string_view elementName(std::string_view tagName)
{
    // Cuts after the last colon or dot: "UML:Transition.trigger" gives "trigger", and a plain
    // "guard" comes back whole. The result views the text passed in, so it must not outlive the
    // tag.
    const std::size_t cut = tagName.find_last_of(":.");
    return cut == std::string_view::npos ? tagName : tagName.substr(cut + 1);
}

// The form of a pseudostate of this kind ("initial", "pk_initial", "deepHistory", ...); a
// pseudostate without a kind is an initial one, as XMI 2 leaves the default out.
Form pseudostateForm(std::string_view kind, bool activity)
{
    // Looks for a part of the kind instead of the whole word, so that "initial" and "pk_initial"
    // need no separate cases.
    const auto has = [kind](std::string_view part) { return kind.find(part) != std::string_view::npos; };
    // The first letter is left out so that both "deepHistory" and a lower-case "history" match.
    if (has("istory"))
        return Form::History;
    if (has("fork") || has("join"))
        return Form::Bar;
    // The same kind is drawn differently by its machine: a choice in an activity is a decision, in
    // a state machine a choice.
    if (has("choice") || has("junction"))
        return activity ? Form::Decision : Form::Choice;
    if (has("terminate"))
        return Form::Final;
    // Takes an empty kind as well as one that matched nothing above, such as "entryPoint".
    return Form::Initial;
}

// Where the layout puts a machine's vertices: rows top to bottom in the plane's element area,
// at most this many a row.
constexpr std::size_t perRow = 5;

} // namespace

// Dispatches an XMI 1.x element by its rule, reading the attributes under their 1.x names (xmi.id,
// xmi.idref). What is made or recorded is left in element, where the elements nested in it will
// look for it.
void XmiMapping::mapBehaviour(Rule rule, const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    // A reference to an element defined elsewhere defines nothing.
    const std::string_view id = tag.attribute("xmi.id");
    if (id.empty() && !tag.attribute("xmi.idref").empty())
        return;
    const std::string_view name = tag.attribute("name");
    const std::string_view own = elementName(tag.name);
    switch (rule) {
    case Rule::StateMachine: {
        // The machine's context, else the element that holds it.
        std::string_view owner = tag.attribute("context");
        const IUObject* holding = holder(open);
        if (owner.empty() && holding && holding->key())
            owner = holding->key();
        // An empty owner is allowed: buildStateMachines then gives the diagram no owner attribute.
        mapMachine(is(own, "ActivityGraph"), id, name, owner, element);
        return;
    }
    case Rule::State: {
        // Whether a plain state is drawn as a state or as an action state depends on the machine
        // around it. Without a machine it counts as no activity, and mapVertex makes nothing of it
        // anyway.
        const XmiStateMachine* machine = enclosing(std::span<const XmiElement>(open), &XmiElement::machine);
        const bool activity = machine && machine->activity;
        // The top state of a state machine holds the others and is not drawn.
        if (!open.empty() && open.back().machineTop)
            return;
        // The element's own name decides before the machine does: a FinalState inside an activity
        // stays final, and only names not listed here fall back to ActionState there.
        Form form = Form::State;
        if (is(own, "Pseudostate"))
            form = pseudostateForm(tag.attribute("kind"), activity);
        else if (is(own, "FinalState"))
            form = Form::Final;
        else if (is(own, "ActionState") || is(own, "CallState") || is(own, "SubactivityState"))
            form = Form::ActionState;
        else if (activity)
            form = Form::ActionState;
        mapVertex(static_cast<int>(form), id, name, open, element);
        return;
    }
    case Rule::Transition:
        mapTransition(name, tag.attribute("source"), tag.attribute("target"), open, element);
        return;
    case Rule::Comment: {
        // UML 1.4 keeps the text in body, UML 1.3 in the name.
        std::string_view text = tag.attribute("body");
        if (text.empty())
            text = name;
        mapComment(id, text, tag.attribute("annotatedElement"), element);
        return;
    }
    case Rule::Component:
        mapFigure(ObjectType::Component, id, name, element);
        return;
    case Rule::Node:
        mapFigure(ObjectType::Node, id, name, element);
        return;
    // Only the name is kept, for the labels of transitions that refer to this event by id. With a
    // repeated id the first name stays.
    case Rule::Event:
        if (!id.empty() && !name.empty())
            m_eventNames.try_emplace(std::string(id), name);
        return;
    default:
        return;
    }
}

// The XMI 2 counterpart of mapBehaviour, chosen by the element's type. True means that the type
// belongs here, even if nothing was made, as for a State outside a machine; false leaves the
// element to the caller.
bool XmiMapping::mapXmi2Behaviour(std::string_view type, const XmiTag& tag, std::span<XmiElement> open,
                                  XmiElement& element)
{
    const std::string_view id = tag.attribute("xmi:id");
    const std::string_view name = tag.attribute("name");
    const XmiStateMachine* machine = enclosing(std::span<const XmiElement>(open), &XmiElement::machine);
    const bool activity = machine && machine->activity;
    // These types have one form wherever they stand and must match exactly. Pseudostate is missing
    // because its form also depends on its kind and on the machine.
    static constexpr std::pair<std::string_view, Form> vertices[] = {
        {"State", Form::State},
        {"FinalState", Form::Final},
        {"InitialNode", Form::Initial},
        {"ActivityFinalNode", Form::Final},
        {"FlowFinalNode", Form::Final},
        {"DecisionNode", Form::Decision},
        {"MergeNode", Form::Decision},
        {"ForkNode", Form::Bar},
        {"JoinNode", Form::Bar},
    };
    for (const auto& [vertexType, form] : vertices)
        if (type == vertexType) {
            mapVertex(static_cast<int>(form), id, name, open, element);
            return true;
        }
    if (type == "Pseudostate") {
        mapVertex(static_cast<int>(pseudostateForm(tag.attribute("kind"), activity)), id, name, open, element);
        return true;
    }
    // Every kind of action is an action state.
    if (type.ends_with("Action") && machine) {
        mapVertex(static_cast<int>(Form::ActionState), id, name, open, element);
        return true;
    }
    if (type == "StateMachine" || type == "ProtocolStateMachine" || type == "Activity") {
        const IUObject* owner = holder(open);
        mapMachine(type == "Activity", id, name, owner && owner->key() ? owner->key() : "", element);
        return true;
    }
    if (type == "Transition" || type == "ControlFlow" || type == "ObjectFlow") {
        mapTransition(name, tag.attribute("source"), tag.attribute("target"), open, element);
        return true;
    }
    if (type == "Comment") {
        mapComment(id, tag.attribute("body"), tag.attribute("annotatedElement"), element);
        return true;
    }
    if (type == "Component") {
        mapFigure(ObjectType::Component, id, name, element);
        return true;
    }
    if (type == "Node" || type == "Device" || type == "ExecutionEnvironment") {
        mapFigure(ObjectType::Node, id, name, element);
        return true;
    }
    // An event makes no object. Its name is kept, and also the id of the signal or operation it
    // refers to, which buildStateMachines uses when the event has no name. The signal is tried
    // first, and try_emplace keeps it if an operation is given too.
    if (type.ends_with("Event")) {
        if (!name.empty())
            m_eventNames.try_emplace(std::string(id), name);
        for (const char* of : {"signal", "operation"})
            if (const std::string_view called = tag.attribute(of); !called.empty())
                m_eventCalls.try_emplace(std::string(id), called);
        return true;
    }
    return false;
}

// Only records the machine; its diagram waits for buildStateMachines. The element and later the
// transitions keep the record's address, and transitions are grouped by it, so records must stay
// in place while others are added.
void XmiMapping::mapMachine(bool activity, std::string_view id, std::string_view name, std::string_view owner,
                            XmiElement& element)
{
    XmiStateMachine& machine = m_machines.emplace_back();
    machine.id = id;
    machine.name = name;
    machine.owner = owner;
    machine.activity = activity;
    element.machine = &machine;
    status(name);
}

// Makes the figure of a state, node or action and adds it to the machine found among the open
// elements; outside a machine it makes nothing. The form comes as an int and must be a value of
// UOFigure::Form.
void XmiMapping::mapVertex(int form, std::string_view id, std::string_view name, std::span<const XmiElement> open,
                           XmiElement& element)
{
    XmiStateMachine* machine = enclosing(open, &XmiElement::machine);
    if (!machine)
        return;
    auto made = std::make_unique<UOFigure>(static_cast<Form>(form));
    made->setName(intern(name));
    if (!id.empty())
        made->setKey(intern(id));
    // The space takes over the figure; the pointers kept from here on do not own it.
    IUObject* vertex = m_space.add(std::move(made))->asObject();
    // The order of this list matters later: rows start from the initial vertices in this order,
    // then from those not yet reached.
    machine->vertices.push_back(vertex);
    element.object = vertex;
    m_created.push_back(vertex);
    status(name);
}

// Records the ends as ids, since the vertices they name may not be read yet. In XMI 1.x the ends
// may be empty here and be filled in by mapTransitionPart from nested elements.
void XmiMapping::mapTransition(std::string_view name, std::string_view source, std::string_view target,
                               std::span<const XmiElement> open, XmiElement& element)
{
    XmiStateMachine* machine = enclosing(open, &XmiElement::machine);
    if (!machine)
        return;
    XmiTransition& transition = m_transitions.emplace_back();
    transition.machine = machine;
    transition.name = name;
    transition.source = source;
    transition.target = target;
    element.transition = &transition;
}

// Collects a transition's events, guard, effect and ends from the elements inside it. A direct
// child only marks which part it is, in transitionPart: 1 event, 2 guard, 3 effect, 4 source, 5
// target. Deeper elements inherit the mark from their parent and supply the values. In XMI 2 the
// direct child can carry the value itself. At least one element must be open.
void XmiMapping::mapTransitionPart(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    XmiElement& parent = open.back();
    XmiTransition* transition = enclosing(std::span<const XmiElement>(open), &XmiElement::transition);
    if (!transition)
        return;
    const std::string_view own = elementName(tag.name);
    // The properties: UML:Transition.trigger (XMI 1.x), or trigger (XMI 2), and so on; XMI 1.x
    // names the ends in UML:Transition.source and .target.
    if (parent.transition) {
        // In XMI 1.x a dot tells a property such as UML:Transition.guard from an element such as
        // UML:Guard; XMI 2 has no such dots, so there the name alone counts.
        const bool property = tag.name.find('.') != std::string_view::npos || m_xmi2;
        if (property && (is(own, "trigger") || is(own, "source") || is(own, "target")))
            element.transitionPart = 1;
        else if (property && is(own, "guard"))
            element.transitionPart = 2;
        else if (property && is(own, "effect"))
            element.transitionPart = 3;
        if (m_xmi2 && element.transitionPart == 1 && !tag.attribute("event").empty())
            transition->events.emplace_back(tag.attribute("event"));
        if (m_xmi2 && element.transitionPart == 2) {
            // An activity edge's guard is a value: its value or its body. The default guard
            // (true, as Papyrus writes on every edge) says nothing.
            std::string_view value = tag.attribute("value");
            if (value == "true" && tag.attribute("xmi:type").ends_with("LiteralBoolean"))
                return;
            if (value.empty())
                value = tag.attribute("body");
            // The first guard found stays. A guard without value or body falls back to its name.
            if (transition->guard.empty())
                transition->guard = value.empty() ? tag.attribute("name") : value;
        }
        if (m_xmi2 && element.transitionPart == 3 && transition->effect.empty())
            transition->effect = tag.attribute("name");
        // Must come after the marks above: UML:Transition.source is first marked 1 there and
        // becomes 4 here, so that its references are taken as an end and not as an event.
        if (!m_xmi2 && (is(own, "source") || is(own, "target")))
            element.transitionPart = is(own, "source") ? 4 : 5;
        return;
    }
    // Passing the mark on lets a value be found at any depth, as with the expression inside a
    // UML:Guard inside UML:Transition.guard.
    element.transitionPart = parent.transitionPart;
    const std::string_view ref = tag.attribute("xmi.idref");
    const std::string_view id = tag.attribute("xmi.id");
    switch (parent.transitionPart) {
    case 1: // an event, referred to or defined in place
        if (!ref.empty())
            transition->events.emplace_back(ref);
        else if (!id.empty())
            transition->events.emplace_back(id);
        break;
    case 2: // the guard: its name, or its expression's body
        // Outer elements come first, so a named Guard settles the text and the body of its
        // expression is then passed over. An unnamed one leaves the guard empty for the expression
        // to fill. Names of other elements are not taken, as they do not state the condition.
        if (transition->guard.empty()) {
            const std::string_view body = tag.attribute("body");
            transition->guard = !body.empty() ? body : own == "Guard" ? tag.attribute("name") : std::string_view();
        }
        break;
    case 3: // the effect: its action's name, or its script's body
        if (transition->effect.empty()) {
            const std::string_view named = tag.attribute("name");
            transition->effect = !named.empty() ? named : tag.attribute("body");
        }
        break;
    case 4:
    case 5:
        // Ends are given as references, which mapBehaviour would ignore; here the reference is the
        // value wanted.
        if (!ref.empty())
            (parent.transitionPart == 4 ? transition->source : transition->target) = ref;
        break;
    default:
        break;
    }
}

// Makes the note at once but keeps the annotated ids in m_comments, because the elements they name
// may follow later in the file; connectComments looks them up.
void XmiMapping::mapComment(std::string_view id, std::string_view text, std::string_view annotated,
                            XmiElement& element)
{
    auto made = std::make_unique<UONote>();
    if (!id.empty())
        made->setKey(intern(id));
    IUObject* note = m_space.add(std::move(made))->asObject();
    setNoteText(note, text);
    element.object = note;
    m_created.push_back(note);
    XmiComment& comment = m_comments.emplace_back();
    comment.note = note;
    forEachId(annotated, [&comment](std::string_view annotatedId) { comment.annotated.emplace_back(annotatedId); });
}

// Sets the full text and, as the name, its one-line form. An empty text or an object that is no
// note changes nothing, so a text set earlier is not wiped.
void XmiMapping::setNoteText(IUObject* note, std::string_view text)
{
    auto* shown = dynamic_cast<UONote*>(note);
    if (!shown || text.empty())
        return;
    shown->setText(text);
    shown->setName(intern(UONote::oneLine(text)));
}

// Makes a figure that belongs to no machine, so buildStateMachines does not place it. Any type
// other than Node becomes a component.
void XmiMapping::mapFigure(int type, std::string_view id, std::string_view name, XmiElement& element)
{
    auto made = std::make_unique<UOFigure>(type == ObjectType::Node ? Form::Node : Form::Component);
    made->setName(intern(name));
    if (!id.empty())
        made->setKey(intern(id));
    IUObject* figure = m_space.add(std::move(made))->asObject();
    element.object = figure;
    m_created.push_back(figure);
    status(name);
}

// Must run when the whole file has been read: it looks up vertices, signals and event names that
// may stand after the transitions using them. For each machine it makes a diagram, sorts the
// vertices into rows, places them, then connects the transitions with their labels.
void XmiMapping::buildStateMachines()
{
    // Groups the transitions once, in file order, so that the loop below need not search them all
    // for each machine. The pointers lead into m_transitions, which must not change meanwhile.
    absl::flat_hash_map<const XmiStateMachine*, std::vector<const XmiTransition*>> transitionsOf;
    for (const XmiTransition& transition : m_transitions)
        transitionsOf[transition.machine].push_back(&transition);

    for (XmiStateMachine& machine : m_machines) {
        // A machine without vertices gets no diagram, and its transitions are neither made nor
        // counted as unresolved.
        if (machine.vertices.empty())
            continue;
        // The diagram, as a diagram element of the file would be made: below the classifier
        // that owns the machine, else in the rows.
        // The tag's attributes view their texts: these outlive it.
        const std::string key = "machine diagram " + machine.id;
        // The tag is worded as in XMI 1.x even for a machine read from XMI 2, as it is built here
        // and not read. The prefix in the key keeps the diagram's id apart from the machine's own.
        XmiTag tag;
        tag.name = "UML:Diagram";
        tag.attributes.push_back({"xmi.id", key});
        tag.attributes.push_back({"name", machine.name});
        tag.attributes.push_back({"diagramType", machine.activity ? "ActivityDiagram" : "StatechartDiagram"});
        if (!machine.owner.empty())
            tag.attributes.push_back({"owner", machine.owner});
        XmiElement element;
        mapObject(Rule::Diagram, tag, {}, element);
        auto* diagram = element.object ? dynamic_cast<IUODiagram*>(element.object) : nullptr;
        if (!diagram)
            continue;
        diagram->generated = true;

        // The rows: from the initial states (else the first vertex) along the transitions,
        // each vertex in the row after the first that leads to it.
        absl::flat_hash_map<const IUObject*, std::vector<IUObject*>> next;
        // Transitions with an end that is not found are passed over silently here; the second pass
        // below counts them, so each is counted once.
        for (const XmiTransition* transition : transitionsOf[&machine]) {
            IUObject* from = objectByKey(transition->source);
            IUObject* to = objectByKey(transition->target);
            if (from && to)
                next[from].push_back(to);
        }
        absl::flat_hash_map<const IUObject*, std::size_t> depth;
        std::vector<IUObject*> order;
        // Breadth first from start; a start not reached before begins a row below the rest.
        auto reach = [&](IUObject* start) {
            if (depth.contains(start))
                return;
            depth[start] = order.empty() ? 0 : depth[order.back()] + 1;
            // The order list is also the queue. The walk begins at the start just appended, and
            // goes by index because push_back may move the list's memory.
            for (std::size_t i = (order.push_back(start), order.size() - 1); i < order.size(); ++i) {
                const std::size_t d = depth[order[i]] + 1;
                const auto leads = next.find(order[i]);
                if (leads == next.end())
                    continue;
                // try_emplace succeeds only for a vertex not seen before, so loops and
                // self-transitions end and the shortest way decides the depth.
                for (IUObject* to : leads->second)
                    if (depth.try_emplace(to, d).second)
                        order.push_back(to);
            }
        };
        // Initial vertices go first so that they come to the top; the second loop picks up those
        // that no initial one leads to, or all if there is none.
        for (IUObject* vertex : machine.vertices)
            if (const auto* figure = dynamic_cast<const UOFigure*>(vertex); figure && figure->form() == Form::Initial)
                reach(vertex);
        for (IUObject* vertex : machine.vertices)
            reach(vertex);

        // Each depth's vertices side by side, a long one in several rows.
        std::vector<std::vector<IUObject*>> rows;
        std::size_t lastDepth = 0;
        for (IUObject* vertex : order) {
            const std::size_t d = depth[vertex];
            // A new row starts at a new depth or when the last row is full: seven vertices of one
            // depth make a row of five and a row of two.
            if (rows.empty() || d != lastDepth || rows.back().size() == perRow)
                rows.emplace_back();
            rows.back().push_back(vertex);
            lastDepth = d;
        }
        // Rows and the vertices in them are centred in equal shares of a square from -20 to 20.
        // Two rows get y 10 and -10, the first on top; five vertices in a row get x -16, -8, 0, 8
        // and 16, and a single one 0.
        constexpr float area = 20.0f;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const float y = area - 2.0f * area * (static_cast<float>(r) + 0.5f) / static_cast<float>(rows.size());
            for (std::size_t i = 0; i < rows[r].size(); ++i) {
                const float x =
                    -area + 2.0f * area * (static_cast<float>(i) + 0.5f) / static_cast<float>(rows[r].size());
                m_space.attach(rows[r][i], diagram, {x, y, 0.0f}, {});
            }
        }

        for (const XmiTransition* transition : transitionsOf[&machine]) {
            IUObject* from = objectByKey(transition->source);
            IUObject* to = objectByKey(transition->target);
            if (!from || !to) {
                ++m_unresolvedRelations;
                continue;
            }
            // "event [guard] / effect", or the transition's own name.
            std::string label;
            // An event whose id leads to no name adds nothing, not even a comma. Two named events,
            // a guard and an effect give "open, close [ready] / beep"; a guard alone gives
            // "[ready]".
            for (const std::string& event : transition->events) {
                // The event's name, else the name of the signal or operation it is of.
                const auto named = m_eventNames.find(event);
                const auto calls = m_eventCalls.find(event);
                // Looked up in steps: an event with a name needs no object, one without is
                // followed to its signal or operation, and any other id is tried as an object's
                // own key.
                const IUObject* called = named != m_eventNames.end() ? nullptr
                                         : calls != m_eventCalls.end() ? objectByKey(calls->second)
                                                                       : objectByKey(event);
                const std::string_view text = named != m_eventNames.end() ? std::string_view(named->second)
                                              : called && called->name() ? std::string_view(called->name())
                                                                         : std::string_view();
                if (!text.empty())
                    label += (label.empty() ? "" : ", ") + std::string(text);
            }
            if (!transition->guard.empty())
                label += (label.empty() ? "[" : " [") + transition->guard + "]";
            if (!transition->effect.empty())
                label += (label.empty() ? "/ " : " / ") + transition->effect;
            if (label.empty())
                label = transition->name;
            // The relation is owned here until connect succeeds; release then gives it up so that
            // it is not destroyed. If connect fails, it is deleted with made.
            auto made = std::make_unique<URTransition>();
            made->setName(internOrNull(label));
            made->setFrom(from);
            made->setTo(to);
            if (made->connect())
                made.release();
        }
    }
}

// Attaches each note to the elements it annotates. It must run after those elements are made,
// since an id that finds none is skipped, and unlike a transition's missing end it is not counted.
// A note that names itself gets no attachment.
void XmiMapping::connectComments()
{
    for (const XmiComment& comment : m_comments) {
        for (const std::string& id : comment.annotated) {
            IUObject* annotated = participant(id);
            if (!annotated || annotated == comment.note)
                continue;
            auto made = std::make_unique<URAttachment>();
            made->setFrom(comment.note);
            made->setTo(annotated);
            if (made->connect())
                made.release();
        }
    }
}

} // namespace talmo
