// A sequence diagram: a diagram whose children take part in an interaction. It keeps a
// lifeline per participant, works out from the messages when each lifeline is active, and
// draws the lifelines, call arrows, return lines and destruction crosses in 3D.
#pragma once

#include <memory>
#include <vector>

#include "uml/iuodiagram.h"

namespace talmo {

struct SequenceLifeline;

// One message, received by a lifeline.
struct SequenceMessage {
    const char* text = nullptr;       // label of the call arrow; not owned
    const char* returnText = nullptr; // label of the return line; not owned
    int segment = 0;                  // the receiver's activation entry in its lengths
    SequenceMessage* caller = nullptr; // the sender's latest received message when sent
    SequenceLifeline* receiver = nullptr;
};

struct SequenceLifeline {
    ChildLink* link = nullptr;      // the participant's link in the diagram
    const char* name = nullptr;     // the object name shown on the participant; not owned
    std::vector<int> lengths;       // time units, in pairs: a waiting gap, then an activation
    std::vector<int> baseLengths;   // as first stored; activations grow in lengths only
    std::vector<std::unique_ptr<SequenceMessage>> messages; // received; the newest last
    bool destroyed = false;         // ends with a destruction cross

    IUObject* participant() const { return link->child; }
    SequenceMessage* latestMessage() const { return messages.empty() ? nullptr : messages.back().get(); }
};

class UODSequence : public IUODiagram {
public:
    UODSequence();

    // Attaches a participant and gives it a lifeline.
    void addChild(IUObject* child, Vector3 offset, Vector3 rotation) override;
    // Names the most recently added lifeline.
    void setLastLifelineName(const char* name);
    // Adds a message; a lifeline is found by its participant when one is given, else by its
    // object name. Messages to nobody or to oneself are dropped.
    void addMessage(const char* senderName, IUObject* sender, const char* receiverName, IUObject* receiver,
                    const char* text, const char* returnText, int duration, bool destroyed);
    // Also labels each participant's instance with its lifeline's name.
    void updateInstance(ObjectInstance* instance) override;
    void draw() override;
    void releaseLinks() override;

    const std::vector<std::unique_ptr<SequenceLifeline>>& lifelines() const { return m_lifelines; }
    float crossAngle = 0.0f; // spin of the destruction crosses, degrees
    // The length of one time unit along the lifelines at diagram scale 1: 1.5, less where the
    // longest lifeline would run past the plane's lower edge from the heads' row at y = 15.
    float timeStep() const;

private:
    SequenceLifeline* findLifeline(const char* name, const IUObject* object) const;
    // A message into the lifeline from outside the diagram.
    static void addOutsideCall(SequenceLifeline& to, const char* text, const char* returnText, int duration,
                               bool destroyed);
    void drawLifeline(const SequenceLifeline& lifeline, const ObjectInstance* diagram);
    // The lifelines, which may run below the plane.
    void addContentBounds(const ObjectInstance* diagram, Vector3& low, Vector3& high) const override;

    float m_step = 1.5f; // this frame's timeStep() times the scale

    std::vector<std::unique_ptr<SequenceLifeline>> m_lifelines; // in creation order
};

} // namespace talmo
