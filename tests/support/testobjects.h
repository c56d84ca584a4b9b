// Small concrete UML objects for tests: they record the commands and draws they receive.
#pragma once

#include <string>
#include <vector>

#include "uml/iuobject.h"
#include "uml/iurelation.h"

namespace talmo::test {

class TestObject : public IUObject {
public:
    struct Received {
        // The pointers are kept as received and own nothing, so a test may follow them only while
        // their targets live.
        ObjectInstance* instance;
        int command;
        Scene* space;
        int source;
    };

    explicit TestObject(int type = 5, const char* name = nullptr)
    {
        setType(type);
        setName(name);
    }

    void draw() override
    {
        // The base draws first, so the instance and colour noted are those in place after its
        // work. The two lists grow together: entry i of each belongs to the same draw.
        IUObject::draw();
        drawn.push_back(currentInstance);
        drawnColors.push_back(color);
    }
    void handleCommand(ObjectInstance* instance, int command, Scene* target, int source) override
    {
        // Only noted, not passed to the base class, so a command has no other effect here.
        received.push_back({instance, command, target, source});
    }
    void updateInstance(ObjectInstance* instance) override
    {
        IUObject::updateInstance(instance);
        ++updates;
    }

    std::vector<Received> received;
    std::vector<ObjectInstance*> drawn;
    std::vector<Color> drawnColors;
    int updates = 0;
};

// A relation that counts its draws and its deletions.
class CountingRelation : public IURelation {
public:
    explicit CountingRelation(int* deletions = nullptr) : m_deletions(deletions) {}
    ~CountingRelation() override
    {
        // Written during destruction, so the counter must outlive the relation; null turns the
        // counting off.
        if (m_deletions)
            ++*m_deletions;
    }
    void draw() override { ++draws; }
    int draws = 0;

private:
    int* m_deletions;
};

} // namespace talmo::test
