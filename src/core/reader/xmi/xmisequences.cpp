#include "reader/xmi/xmimapping.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "reader/iprogressview.h"
#include "space/sequencediagramrow.h"
#include "space/space.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"

// The XMI mapping's sequence diagrams: the lifelines and messages of the collaborations,
// replies paired with their calls, and the row of the diagrams no shown element holds.

namespace talmo {

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// The key of the messages from sender to receiver.
std::string direction(std::string_view sender, std::string_view receiver)
{
    std::string key;
    key.reserve(sender.size() + 1 + receiver.size());
    key.append(sender).push_back('\0');
    key.append(receiver);
    return key;
}

} // namespace

void XmiMapping::placeUnshownSequenceDiagrams(const Holders& holders)
{
    // Once everything is attached: what no shown element holds has no instance by now.
    SequenceDiagramRow row(m_space);
    for (IUObject* object : m_created) {
        // Also a state machine's diagram below a classifier that no diagram shows.
        const int type = object->type();
        if (type != ObjectType::SequenceDiagram && type != ObjectType::StateDiagram &&
            type != ObjectType::ActivityDiagram)
            continue;
        // Else the package or element the diagram names as its owner.
        const auto holder = holders.find(object);
        const char* ownerId = ownerIdOf(object);
        const IUObject* owner = ownerId ? objectByKey(ownerId) : nullptr;
        row.placeIfUnshown(object, holder != holders.end() ? holder->second : owner ? owner->name() : nullptr);
    }
    row.nameSharedTitles();
}

void XmiMapping::buildSequenceDiagrams()
{
    status("Sequence diagrams");
    for (XmiCollaboration& collaboration : m_collaborations) {
        if (!collaboration.diagram)
            continue;
        auto* sequence = dynamic_cast<UODSequence*>(collaboration.diagram);
        const std::string diagramName = collaboration.diagram->name() ? collaboration.diagram->name() : "";
        status("Sequence diagram - " + diagramName);

        // The messages still to come in each direction, so that finding a reply does not
        // scan the rest of the list for every message.
        std::vector<XmiMessage>& messages = collaboration.messages;
        Index<std::deque<std::size_t>> pending;
        for (std::size_t i = 0; i < messages.size(); ++i)
            pending[direction(messages[i].sender, messages[i].receiver)].push_back(i);
        const auto firstAfter = [&](const std::string& key, std::size_t i) {
            const auto found = pending.find(key);
            if (found == pending.end())
                return none;
            std::deque<std::size_t>& queue = found->second;
            while (!queue.empty() && (queue.front() <= i || messages[queue.front()].done))
                queue.pop_front();
            return queue.empty() ? none : queue.front();
        };

        for (std::size_t i = 0; i < messages.size(); ++i) {
            XmiMessage& message = messages[i];
            if (message.done)
                continue;
            status("Sequence diagram - " + diagramName + " - " + message.name);
            message.done = true;
            IUObject* sender = participant(message.sender);
            IUObject* receiver = participant(message.receiver);
            if (!sender || !receiver || sender == receiver)
                continue;
            // The reply is the next message back, unless another call the same way comes first.
            const char* replyText = nullptr;
            const std::size_t reply = firstAfter(direction(message.receiver, message.sender), i);
            if (reply != none && reply < firstAfter(direction(message.sender, message.receiver), i)) {
                messages[reply].done = true;
                replyText = intern(messages[reply].name);
            }
            if (sequence)
                sequence->addMessage(intern(roleName(sender->key())), sender, intern(roleName(receiver->key())),
                                     receiver, intern(message.name), replyText, 1, false);
        }
    }
    m_collaborations.clear();
    m_collaborationsByInteraction.clear();
}

const XmiClassifierRole* XmiMapping::firstRole(std::string_view id) const
{
    if (id.empty())
        return nullptr;
    const auto byId = m_roleById.find(id);
    const auto byBase = m_roleByBase.find(id);
    const std::size_t first = std::min(byId == m_roleById.end() ? none : byId->second,
                                       byBase == m_roleByBase.end() ? none : byBase->second);
    return first == none ? nullptr : &m_roles[first];
}

std::string_view XmiMapping::roleLookup(std::string_view id) const
{
    const XmiClassifierRole* role = firstRole(id);
    if (!role)
        return {};
    return role->id == id ? std::string_view(role->base) : std::string_view(role->id);
}

std::string_view XmiMapping::roleName(const char* id) const
{
    const XmiClassifierRole* role = firstRole(id ? std::string_view(id) : std::string_view());
    return role ? std::string_view(role->name) : std::string_view();
}

} // namespace talmo
