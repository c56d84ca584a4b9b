// Builds the space from a Rose document. Where the document knows which record a view,
// lifeline, relation end or sub-diagram stands for, the object built for that record is
// used; the look-up by name is the fallback (models reuse names across packages).
#pragma once

#include <memory>

#include "engine/diagramgenerator.h"
#include "engine/modelloader.h"

namespace talmo {

class IDocument;
class Space;
class StringList;

class RoseBuilder {
public:
    // Counts what it could not join in result. The classifiers' member lists are released
    // as their members are built.
    RoseBuilder(IDocument& document, Space& space, StringList& strings, LoadResult& result);
    ~RoseBuilder();
    RoseBuilder(const RoseBuilder&) = delete;
    RoseBuilder& operator=(const RoseBuilder&) = delete;

    // The classes with their members, the diagrams in their rows, the relations, the
    // sub-diagrams below the elements that hold them.
    void build();
    // The category that holds each classifier built from the model's sub-categories and units,
    // for diagrams made for a model that shows its classes on no diagram.
    DiagramGenerator::PackageOf packageOf();
    // Interaction diagrams that no shown element holds, in the lower row. After any generated
    // diagrams, which may show the owner.
    void showUnheldInteractions();

private:
    class Builder;
    std::unique_ptr<Builder> m_builder;
};

} // namespace talmo
