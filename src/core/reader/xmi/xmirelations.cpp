#include "reader/xmi/xmimapping.h"

#include <string>
#include <string_view>

#include "reader/iprogressview.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"
#include "uml/urassociation.h"
#include "uml/urgeneralization.h"

// The XMI mapping's relations, joined once every element is read: associations between
// their ends' classifiers, generalizations from the classifiers' id lists and from their own
// elements, and dependencies.

namespace talmo {

void XmiMapping::connectAssociations()
{
    status("ASSOCIATIONS");
    for (const XmiAssociation& association : m_associations) {
        IUObject* from = objectByKey(association.end1.participant);
        IUObject* to = objectByKey(association.end2.participant);
        if (!from || !to)
            continue;
        auto relation = std::make_unique<URAssociation>();
        relation->setType(ObjectType::Association); // the relation class leaves it to its creator
        relation->setFrom(from);
        relation->setTo(to);
        if (from->type() == ObjectType::Class && to->type() == ObjectType::Class)
            relation->setRoles(internOrNull(association.end1.label), internOrNull(association.end2.label));
        relation->setName(internOrNull(association.name));
        status("ASSOCIATIONS - " + association.name);
        if (relation->connect())
            relation.release(); // its two ends own it now
    }
    m_associations.clear();
}

void XmiMapping::connectGeneralizations()
{
    status("GENERALIZATIONS");
    // Newest first, as the space lists its objects.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) {
        IUObject* subclass = *it;
        for (const std::string& id : subclass->generalizationIds()) {
            IUML* found = m_space.findByAlias(id.c_str());
            IUObject* superclass = found ? found->asObject() : nullptr;
            if (superclass)
                connectGeneralization(subclass, superclass);
        }
    }
}

void XmiMapping::connectGeneralization(IUObject* subclass, IUObject* superclass)
{
    // Exporters give a generalization both as an element and in the classifiers' id lists.
    if (!m_generalizationPairs.emplace(subclass, superclass).second)
        return;
    auto relation = std::make_unique<URGeneralization>();
    relation->setFrom(subclass);
    relation->setTo(superclass);
    if (relation->connect())
        relation.release(); // its two ends own it now
}

void XmiMapping::connectRelations()
{
    status("RELATIONS");
    for (const XmiRelation& relation : m_relations) {
        if (relation.from.empty() || relation.to.empty()) {
            ++m_unresolvedRelations;
            continue;
        }
        // Every client with every supplier, but no more pairs than a fixed number per id
        // written, so that a hostile element cannot make the load quadratic in its size.
        std::size_t pairsLeft = 16 * (relation.from.size() + relation.to.size());
        for (const std::string& fromId : relation.from) {
            for (const std::string& toId : relation.to) {
                if (pairsLeft == 0)
                    break;
                --pairsLeft;
                IUObject* from = objectByKey(fromId);
                IUObject* to = objectByKey(toId);
                if (!from || !to) {
                    ++m_unresolvedRelations;
                    continue;
                }
                if (relation.kind == XmiRelation::Generalization) {
                    connectGeneralization(from, to);
                    continue;
                }
                auto dependency = std::make_unique<IURelation>();
                dependency->setType(ObjectType::Dependency);
                dependency->setName(internOrNull(relation.name));
                dependency->setFrom(from);
                dependency->setTo(to);
                if (dependency->connect())
                    dependency.release();
            }
        }
    }
    m_relations.clear();
    m_relationIds.clear();
}

} // namespace talmo
