// One classifier of a Rose model in the document model: a class, an actor (a class with
// the stereotype "Actor") or a use case, with its members and its interaction diagrams.
#pragma once

#include <cstddef>
#include <vector>

#include "reader/classmember.h"
#include "reader/doctext.h"

namespace talmo {

class Diagram;
class IDocument;

class Classes {
public:
    enum Kind { KindClass = 5, KindUseCase = 9, KindUnclassified = 22 };

    Classes(IDocument& document, std::size_t order) : m_document(&document), m_order(order) {}
    Classes(const Classes&) = delete;
    Classes& operator=(const Classes&) = delete;

    // Texts are interned in the document's pool; none leaves the field as it is.
    void setName(DocText name);
    void setQuid(DocText quid);
    void setStereotype(DocText stereotype);
    // The category (package) that holds the classifier, by its quid (else its name) and its
    // name; none for the model's own root categories.
    void setPackage(DocText key, DocText name);
    void setKind(int kind) { m_kind = kind; }
    void setActor() { m_isActor = true; }
    // The at-sign number of a collaboration (mechanism) that owns interaction diagrams.
    void addMechanism(long mechanism) { m_mechanisms.push_back(mechanism); }
    // Counts one more inheritance relation of this classifier and gives the new count.
    int nextGeneralization() { return ++m_generalizationCount; }
    void addAttribute(DocText name, DocText type, int visibility);
    void addOperation(DocText name, DocText type, int visibility);

    const char* name() const { return m_name; }
    const char* quid() const { return m_quid; }
    const char* stereotype() const { return m_stereotype; }
    const char* packageKey() const { return m_packageKey; }
    const char* packageName() const { return m_packageName; }
    int kind() const { return m_kind; }
    bool isActor() const { return m_isActor; }
    int generalizationCount() const { return m_generalizationCount; }
    const std::vector<ClassMember>& attributes() const { return m_attributes; }
    const std::vector<ClassMember>& operations() const { return m_operations; }
    // Frees both member lists: the builder calls it once it has made the members' objects.
    void releaseMembers()
    {
        std::vector<ClassMember>().swap(m_attributes);
        std::vector<ClassMember>().swap(m_operations);
    }
    // The j-th member, or null past the end.
    const ClassMember* attributeAt(std::size_t j) const;
    const ClassMember* operationAt(std::size_t j) const;

    const std::vector<long>& mechanisms() const { return m_mechanisms; }
    std::size_t mechanismCount() const { return m_mechanisms.size(); }
    // The interaction diagram of the k-th mechanism: the first diagram whose mechanism_ref
    // names it; null when k is past the end or no diagram names it.
    Diagram* subDiagram(std::size_t k) const;
    // The name of subDiagram(k), or null.
    const char* subDiagramName(std::size_t k) const;

    IDocument& document() const { return *m_document; }
    // Position in the document's creation order.
    std::size_t order() const { return m_order; }

private:
    ClassMember makeMember(DocText name, DocText type, int visibility) const;

    IDocument* m_document;
    std::size_t m_order;
    const char* m_name = nullptr;
    const char* m_quid = nullptr;
    const char* m_stereotype = nullptr;
    const char* m_packageKey = nullptr;
    const char* m_packageName = nullptr;
    int m_kind = KindUnclassified;
    bool m_isActor = false;
    int m_generalizationCount = 0;
    std::vector<ClassMember> m_attributes;
    std::vector<ClassMember> m_operations;
    std::vector<long> m_mechanisms;
};

} // namespace talmo
