/*
 * Lays out a sequence diagram in time and draws it. Each participant added gets a lifeline, and
 * each accepted message appends a waiting gap and an activation to its receiver, then lengthens
 * the activations of the sender and its callers. Times are whole units counted down from below the
 * heads; timeStep() turns them into distances for both the drawing and the content bounds. Add
 * participants first and then messages in the order they are sent, since a call is placed by how
 * far the sender's latest activation has grown.
 */
#include "uml/uodsequence.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "graphics/graphics.h"
#include "uml/umlcodes.h"

namespace talmo {

UODSequence::UODSequence()
{
    setType(ObjectType::SequenceDiagram);
}

void UODSequence::addChild(IUObject* child, Vector3 offset, Vector3 rotation)
{
    if (!child)
        return;
    IUObject::addChild(child, offset, rotation);
    // Lifelines are held by unique_ptr, so the pointers that messages keep to their receivers stay
    // valid when the vector grows.
    auto lifeline = std::make_unique<SequenceLifeline>();
    lifeline->link = &*children().begin(); // the link just added: the newest
    m_lifelines.push_back(std::move(lifeline));
}

void UODSequence::setLastLifelineName(const char* name)
{
    if (!m_lifelines.empty())
        m_lifelines.back()->name = name;
}

SequenceLifeline* UODSequence::findLifeline(const char* name, const IUObject* object) const
{
    if (!name)
        return nullptr;
    // The first match in creation order wins. When an object is given it decides alone and the
    // name is not compared, though a null name has already ended the search.
    for (const auto& lifeline : m_lifelines) {
        if (object ? lifeline->participant() == object
                   : lifeline->name && std::strcmp(lifeline->name, name) == 0)
            return lifeline.get();
    }
    return nullptr;
}

void UODSequence::addMessage(const char* senderName, IUObject* sender, const char* receiverName,
                             IUObject* receiver, const char* text, const char* returnText, int duration,
                             bool destroyed)
{
    if (sender && sender == receiver)
        return;
    if (duration == 0)
        duration = 1;
    SequenceLifeline* from = findLifeline(senderName, sender);
    SequenceLifeline* to = findLifeline(receiverName, receiver);
    // An unknown receiver ends the message here, while an unknown sender counts as one outside the
    // diagram. Comparing the lifelines also drops a message to oneself when both ends were given
    // by name.
    if (!to || from == to)
        return;

    if (!from) {
        addOutsideCall(*to, text, returnText, duration, destroyed);
        return;
    }
    // A sender that was never active is first called from outside. (Called on the sender
    // itself: a look-up by participant could find another lifeline of the same object.)
    if (from->lengths.empty())
        addOutsideCall(*from, nullptr, nullptr, 1, false);

    auto message = std::make_unique<SequenceMessage>();
    // The call starts where the sender's activation has got to.
    int total = std::accumulate(to->lengths.begin(), to->lengths.end(), 0);
    // Takes off the time at which the sender's latest activation began, so its last entry is left
    // out of the sum. The end() - 1 needs a non-empty vector, which the outside call above
    // ensures.
    total -= std::accumulate(from->lengths.begin(), from->lengths.end() - 1, 0);
    // The call starts one unit after the point to which the activation has grown. With the sender
    // at {1, 1} and an unused receiver, total is -1 and the gap is 1 + 1 - 1 + 1 = 2. After that
    // call, of duration 3, the sender is {1, 5}, so a call to another unused lifeline gets gap 6,
    // one unit after the first call ended at 5.
    const int gap = from->lengths.back() - total - from->baseLengths.back() + 1;
    to->lengths.insert(to->lengths.end(), {gap, duration});
    to->baseLengths.insert(to->baseLengths.end(), {gap, duration});

    // The sender's activation, and those of the lifelines that called it, last longer.
    std::unordered_set<const SequenceLifeline*> extended;
    // Walks from the sender to its caller, and so on up to a call from outside. The set ends the
    // walk when lifelines call each other in a circle, which would otherwise go on for ever.
    for (SequenceLifeline* active = from; active && extended.insert(active).second;) {
        active->lengths.back() += duration + 1;
        const SequenceMessage* latest = active->latestMessage();
        active = latest && latest->caller ? latest->caller->receiver : nullptr;
    }
    message->caller = from->latestMessage();
    to->destroyed = destroyed;
    message->text = text;
    message->returnText = returnText;
    message->segment = static_cast<int>(to->lengths.size()) - 1;
    message->receiver = to;
    to->messages.push_back(std::move(message));
}

// Appends a one-unit gap and the activation. The message's caller stays null, which ends the walk
// over callers in addMessage and makes drawLifeline bring the arrow in from a short way to the
// left.
void UODSequence::addOutsideCall(SequenceLifeline& to, const char* text, const char* returnText, int duration,
                                 bool destroyed)
{
    auto message = std::make_unique<SequenceMessage>();
    to.lengths.insert(to.lengths.end(), {1, duration});
    to.baseLengths.insert(to.baseLengths.end(), {1, duration});
    to.destroyed = destroyed;
    message->text = text;
    message->returnText = returnText;
    message->segment = static_cast<int>(to.lengths.size()) - 1;
    message->receiver = &to;
    to.messages.push_back(std::move(message));
}

void UODSequence::updateInstance(ObjectInstance* instance)
{
    IUODiagram::updateInstance(instance);
    if (!instance)
        return;
    // From the last lifeline back, so that the first one names a participant shown twice.
    for (auto it = m_lifelines.rbegin(); it != m_lifelines.rend(); ++it)
        if (ObjectInstance* participant = findInstance(*(*it)->link, instance))
            participant->label = (*it)->name;
}

float UODSequence::timeStep() const
{
    constexpr float step = 1.5f;
    // From the heads' row down to the plane's edge, less the head's stem and a margin.
    constexpr float room = 15.0f + IUODiagram::halfSize - 2.5f - 1.5f;
    // A destruction cross counts as one more unit. The room is 11 plus halfSize; past it the step
    // shrinks to room / longest, so that the longest lifeline just fits. With no messages the step
    // stays 1.5.
    int longest = 0;
    for (const auto& lifeline : m_lifelines)
        longest = std::max(longest, std::accumulate(lifeline->lengths.begin(), lifeline->lengths.end(), 0) +
                                        (lifeline->destroyed ? 1 : 0));
    return longest * step > room ? room / static_cast<float>(longest) : step;
}

void UODSequence::draw()
{
    IUODiagram::draw();
    if (!graphics() || !currentInstance)
        return;
    m_step = timeStep() * scale;
    for (const auto& lifeline : m_lifelines)
        drawLifeline(*lifeline, currentInstance);
}

void UODSequence::drawLifeline(const SequenceLifeline& lifeline, const ObjectInstance* diagram)
{
    Graphics& g = *graphics();
    const ObjectInstance* participant = findInstance(*lifeline.link, diagram);
    if (!participant)
        return;
    const float s = scale;
    // Texts shrink with the time step, so that the messages' labels keep their rows apart.
    const float textScale = 0.5f * m_step / 1.5f;
    const Vector3 p = participant->position;
    Vector3 c = p - Vector3(0, 2.5f * participant->scale, 0);
    g.setColor(0.5f, 0.5f, 0.5f);
    g.drawRod(c, p, 0.5f * s);

    // c moves down entry by entry and holds the end of the one being drawn. At a step of 1.5,
    // lengths {1, 5} give an activation from 1.5 to 9 below the stem.
    for (std::size_t m = 0; m < lifeline.lengths.size(); ++m) {
        const Vector3 top = c;
        Vector3 step(0, static_cast<float>(lifeline.lengths[m]) * m_step, 0);
        step.rotateX(rotation.x);
        c = top - step;
        // Entries alternate: a waiting gap (thin grey), then an activation (thick pale blue).
        if (m % 2 == 0) {
            g.setColor(0.5f, 0.5f, 0.5f);
            g.drawRod(top, c, 0.5f * s);
        } else {
            g.setColor(0.75f, 0.75f, 0.95f);
            g.drawRod(top, c, 1.5f * s);
        }

        for (auto it = lifeline.messages.rbegin(); it != lifeline.messages.rend(); ++it) {
            const SequenceMessage& message = **it;
            // Entries are added in pairs and segment is the index of the second, so gaps match
            // nothing. Each message is drawn at its own activation, the call at the top and the
            // return at the bottom.
            if (message.segment != static_cast<int>(m))
                continue;
            // The sender's x, when the message came from a lifeline of this diagram.
            const ObjectInstance* sender = nullptr;
            if (message.caller)
                sender = findInstance(*message.caller->receiver->link, diagram);

            const Vector3 arrowEnd = sender ? Vector3(sender->position.x, top.y, top.z) : top - Vector3(2 * s, 0, 0);
            g.setColor(0, 0.85f, 0.15f);
            g.drawRod(top, arrowEnd, 0.5f * s);
            const Vector3 middle = (top + arrowEnd) * 0.5f;
            glPushMatrix();
            glTranslatef(middle.x, middle.y, middle.z);
            glPushMatrix();
            Graphics::alignWith(arrowEnd - top);
            glScalef(0.25f * s, s, 0.25f * s);
            g.drawCone();
            glPopMatrix();
            glTranslatef(-g.textWidth(message.text) * 0.5f * textScale, 0.1f, 0);
            g.setColor(0, 0, 0);
            glScalef(textScale, textScale, textScale);
            if (message.text)
                g.drawString(message.text);
            glPopMatrix();

            const Vector3 returnEnd = sender ? Vector3(sender->position.x, c.y, c.z) : c - Vector3(2 * s, 0, 0);
            g.setColor(0.75f, 0.15f, 0.05f);
            if (sender)
                g.drawDashedRod(c, returnEnd, 0.5f * s);
            else
                g.drawRod(c, returnEnd, 0.5f * s);
            const Vector3 returnMiddle = (c + returnEnd) * 0.5f;
            glPushMatrix();
            glTranslatef(returnMiddle.x, returnMiddle.y + 0.1f, c.z);
            g.setColor(0, 0, 0);
            glScalef(textScale, textScale, textScale);
            if (message.returnText)
                g.drawString(message.returnText);
            glPopMatrix();
        }
    }

    if (lifeline.destroyed) {
        g.setColor(1, 0, 0);
        c = c - Vector3(0, 1.5f, 0);
        glPushMatrix();
        glTranslatef(c.x, c.y, c.z);
        // The angle is shared by the crosses of the diagram and moves on one degree for each cross
        // drawn.
        glRotatef(crossAngle, 0, 1, 0);
        glRotatef(45, 0, 0, 1);
        g.drawRod({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f);
        glRotatef(-90, 0, 0, 1);
        g.drawRod({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f);
        glPopMatrix();
        crossAngle += 1.0f;
    }
}

void UODSequence::addContentBounds(const ObjectInstance* diagram, Vector3& low, Vector3& high) const
{
    const float s = diagram->scale;
    // Worked out afresh, as m_step holds the value of the last frame drawn. The geometry here
    // repeats that of drawLifeline, so the two must change together.
    const float step = timeStep() * s;
    for (const auto& lifeline : m_lifelines) {
        const ObjectInstance* participant = findInstance(*lifeline->link, diagram);
        if (!participant)
            continue;
        const int units = std::accumulate(lifeline->lengths.begin(), lifeline->lengths.end(), 0);
        Vector3 down(0, static_cast<float>(units) * step, 0);
        down.rotateX(diagram->rotation.x);
        Vector3 end = participant->position - Vector3(0, 2.5f * participant->scale, 0) - down;
        if (lifeline->destroyed)
            end.y -= 2.0f;
        // Calls from outside the diagram come in from the left, labels stand over the arrows.
        for (const float side : {-4.0f * s, 4.0f * s}) {
            const Vector3 point = end + Vector3(side, 0, 0);
            low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
        }
    }
}

void UODSequence::releaseLinks()
{
    // Lifelines hold pointers to the child links, so they go before the base class releases those.
    m_lifelines.clear();
    IUObject::releaseLinks();
}

} // namespace talmo
