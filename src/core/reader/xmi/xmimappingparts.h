// What the XMI mapping's files share: the rules elements map by, and helpers for id lists
// and the open elements.
#pragma once

#include <span>
#include <string_view>

#include "platform/asciitext.h"
#include "reader/xmi/xmimapping.h"

namespace talmo {

enum class XmiMapping::Rule {
    None,
    Package,
    Class,
    UseCase,
    Actor,
    Attribute,
    Operation,
    Diagram,
    DiagramElement,
    ClassifierRole,
    Association,
    AssociationEnd,
    MultiplicityRange,
    Collaboration,
    Interaction,
    Message,
    Generalization,
    Dependency, // also an abstraction or a usage
    Include,
    Extend,
    StateMachine, // also an activity graph
    State,        // any vertex of a state machine or activity graph
    Transition,
    Comment,
    Component,
    Node,
    Event, // whose name a trigger shows
};

namespace xmiparts {

// Element and attribute names compare in any ASCII letter case.
inline bool is(std::string_view name, std::string_view expected)
{
    return platform::equalsIgnoringCase(name, expected);
}

// Calls take for each id of a blank-separated id list. Empty pieces (from a trailing or
// doubled blank) are no ids: they would join every two lists that have one.
template <typename Take>
void forEachId(std::string_view list, Take take)
{
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && platform::isBlank(list[i]))
            ++i;
        std::size_t end = i;
        while (end < list.size() && !platform::isBlank(list[end]))
            ++end;
        if (end > i)
            take(list.substr(i, end - i));
        i = end;
    }
}

// The innermost open element that holds a record of the kind: an element belongs to the
// nearest enclosing association or collaboration, however deep an exporter nests it.
template <typename Record>
Record* enclosing(std::span<const XmiElement> open, Record* XmiElement::*record)
{
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (Record* found = (*it).*record)
            return found;
    return nullptr;
}

} // namespace xmiparts

} // namespace talmo
