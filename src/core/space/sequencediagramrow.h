// The row of sequence diagrams that no shown element holds (their owner is a package, or an
// element on no diagram): they stand top level below the other diagram rows, so that every
// sequence diagram of a model can be seen. The model loaders place them through it.
#pragma once

#include <functional>
#include <vector>

namespace talmo {

class IUObject;
class Space;

class SequenceDiagramRow {
public:
    // Places in the lower row (layout::lowerRowY) at x = 0, then one step further left each time.
    explicit SequenceDiagramRow(Space& space);
    // Places at the x that nextX gives each time (a loader that counts its rows itself).
    SequenceDiagramRow(Space& space, std::function<float()> nextX);

    // Places the diagram top level at the row's next spot, tilted as the other diagrams are,
    // unless some instance already shows it; holder names who holds it (its owner or package;
    // null when unknown). True when it was placed.
    bool placeIfUnshown(IUObject* diagram, const char* holder = nullptr);
    // Puts the holder in the title bars of the placed diagrams whose name another diagram of
    // the space shares. Once the row is complete.
    void nameSharedTitles();

private:
    Space& m_space;
    std::function<float()> m_nextX;
    std::vector<IUObject*> m_placed;
};

} // namespace talmo
