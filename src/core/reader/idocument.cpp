/*
 * Owns the records of a loaded model and links them to one another. New records are appended and
 * become current; their setters then report key changes here, so the hashed indexes always answer
 * with the earliest record for a key. A relation looks for its two classes when it is made, and
 * resolveRelations tries again for ends whose class came later in the input. Names and quids are
 * pooled texts, so the indexes and relations hold pointers and views instead of copies.
 */
#include "reader/idocument.h"

#include "reader/stringlist.h"

namespace talmo {

namespace {

std::optional<std::string_view> keyOf(const char* text)
{
    return text ? std::optional<std::string_view>(text) : std::nullopt;
}

// Mechanism 0 means no collaboration, so diagrams without one never enter the index.
std::optional<long> mechanismKey(long mechanism)
{
    return mechanism != 0 ? std::optional<long>(mechanism) : std::nullopt;
}

// The first record after `except`'s predecessors, in creation order, whose key equals.
template <class Record, class GetKey, class Key>
Record* firstWith(const std::vector<std::unique_ptr<Record>>& records, const Record* except, GetKey getKey,
                  const Key& key)
{
    // Each slot is dereferenced, so this suits only lists without freed slots; the relations,
    // which can be freed in place, are not searched with it. A record whose text key is null
    // yields nullopt and matches no key.
    for (const auto& record : records)
        if (record.get() != except && getKey(*record) == key)
            return record.get();
    return nullptr;
}

template <class T>
T* at(const std::vector<std::unique_ptr<T>>& records, std::size_t i)
{
    return i < records.size() ? records[i].get() : nullptr;
}

} // namespace

// The rescans capture this document and read its lists when called, so they see the records as
// they stand at that moment.
IDocument::IDocument(StringList& strings)
    : m_strings(&strings),
      m_classByName([this](std::string_view key, const Classes* except) {
          return firstWith(m_classes, except, [](const Classes& c) { return keyOf(c.name()); }, key);
      }),
      m_classByQuid([this](std::string_view key, const Classes* except) {
          return firstWith(m_classes, except, [](const Classes& c) { return keyOf(c.quid()); }, key);
      }),
      m_objectByQuid([this](std::string_view key, const DocObject* except) {
          return firstWith(m_objects, except, [](const DocObject& o) { return keyOf(o.quid()); }, key);
      }),
      m_diagramByMechanism([this](long key, const Diagram* except) {
          return firstWith(m_diagrams, except, [](const Diagram& d) { return d.mechanism(); }, key);
      })
{
}

IDocument::~IDocument() = default;

void IDocument::clear()
{
    // The indexes point into the record lists, so both must be emptied together. Clearing also
    // puts a released name index back in use for the next load.
    m_classByName.clear();
    m_classByQuid.clear();
    m_objectByQuid.clear();
    m_diagramByMechanism.clear();
    m_diagrams.clear();
    m_classes.clear();
    m_objects.clear();
    m_relations.clear();
    m_roleTexts.clear();
    m_readingFile = 0;
    m_currentClass = nullptr;
    m_currentDiagram = nullptr;
    m_currentObject = nullptr;
}

Classes& IDocument::newClass()
{
    // The order given is the slot the record is about to take. The indexes compare these orders to
    // keep the earliest of several records with equal keys.
    m_classes.push_back(std::make_unique<Classes>(*this, m_classes.size()));
    m_currentClass = m_classes.back().get();
    return *m_currentClass;
}

Diagram& IDocument::newDiagram()
{
    m_diagrams.push_back(std::make_unique<Diagram>(*this, m_diagrams.size()));
    m_currentDiagram = m_diagrams.back().get();
    return *m_currentDiagram;
}

DocObject& IDocument::newObject()
{
    m_objects.push_back(std::make_unique<DocObject>(*this, m_objects.size()));
    m_currentObject = m_objects.back().get();
    return *m_currentObject;
}

void IDocument::setRoleText(const char* quid, const char* text)
{
    // A quid given twice keeps its first text. The map stores only a view and a pointer, so both
    // texts must outlive the entry.
    if (quid && text)
        m_roleTexts.try_emplace(quid, text);
}

const char* IDocument::roleText(const char* quid) const
{
    if (!quid)
        return nullptr;
    const auto found = m_roleTexts.find(quid);
    return found == m_roleTexts.end() ? nullptr : found->second;
}

DocRelation& IDocument::newRelation(DocText clientName, DocText supplierName, DocText clientQuid,
                                    DocText supplierQuid, Classes* client, Classes* supplier, int kind,
                                    int ordinal, DocText label)
{
    auto intern = [this](DocText text) { return text ? m_strings->intern(*text) : nullptr; };
    auto relation = std::make_unique<DocRelation>();
    relation->kind = kind;
    relation->ordinal = ordinal;
    relation->clientName = intern(clientName);
    relation->supplierName = intern(supplierName);
    relation->clientQuid = intern(clientQuid);
    relation->supplierQuid = intern(supplierQuid);
    relation->label = intern(label);
    relation->client = client;
    relation->supplier = supplier;
    // Ends already known are linked now; one whose class has not been read yet stays null without
    // an error.
    resolveEnd(relation->client, relation->clientName, relation->clientQuid);
    resolveEnd(relation->supplier, relation->supplierName, relation->supplierQuid);
    m_relations.push_back(std::move(relation));
    return *m_relations.back();
}

bool IDocument::resolveEnd(Classes*& end, const char*& name, const char*& quid) const
{
    // The quid goes first because several classes may share a name. A quid that matches nothing
    // still falls back to the name.
    if (!end && quid)
        end = findClassByQuid(quid);
    if (!end && name)
        end = findClassByName(name);
    if (!end)
        return false;
    // Only gaps are filled: a name or quid the relation brought along stays, even where it differs
    // from that of the class found.
    if (!name)
        name = end->name();
    if (!quid)
        quid = end->quid();
    return true;
}

int IDocument::resolveRelations()
{
    int result = 0;
    // Every slot must still hold its relation, so this has to run before releaseRelation frees
    // any. Both ends are tried before the test, so a missing client does not keep the supplier
    // from being resolved.
    for (const auto& relation : m_relations) {
        const bool client = resolveEnd(relation->client, relation->clientName, relation->clientQuid);
        const bool supplier = resolveEnd(relation->supplier, relation->supplierName, relation->supplierQuid);
        if (!client || !supplier)
            result = relationUnresolved;
    }
    return result;
}

Classes* IDocument::classAt(std::size_t i) const { return at(m_classes, i); }
Diagram* IDocument::diagramAt(std::size_t i) const { return at(m_diagrams, i); }
DocObject* IDocument::objectAt(std::size_t i) const { return at(m_objects, i); }
DocRelation* IDocument::relationAt(std::size_t i) const { return at(m_relations, i); }

void IDocument::releaseRelation(std::size_t i)
{
    // The slot stays as a null pointer, so later positions and relationCount do not shift.
    if (i < m_relations.size())
        m_relations[i].reset();
}

Classes* IDocument::findClassByName(const char* name) const
{
    return name ? m_classByName.find(name) : nullptr;
}

Classes* IDocument::findClassByQuid(const char* quid) const
{
    return quid ? m_classByQuid.find(quid) : nullptr;
}

DocObject* IDocument::findObjectByQuid(const char* quid) const
{
    return quid ? m_objectByQuid.find(quid) : nullptr;
}

Diagram* IDocument::findDiagramByMechanism(long mechanism) const
{
    return mechanism != 0 ? m_diagramByMechanism.find(mechanism) : nullptr;
}

long IDocument::atSignKey(long number) const
{
    static_assert(sizeof(long) >= 8, "a key holds the file above the number's 32 bits");
    if (number == 0 || m_readingFile == 0)
        return number;
    // Number 5 in file 2 becomes 2 * 4294967296 + 5 = 8589934597. The mask keeps a negative number
    // within the low 32 bits, where its sign would otherwise reach into the file part.
    return m_readingFile * (1L << 32) + (number & 0xFFFFFFFFL);
}

void IDocument::classNameChanged(Classes* record, const char* old)
{
    // The record must already hold its new name here, as the new key is read from it. A null on
    // either side counts as no key, so a first name only adds and a removed one only drops.
    m_classByName.update(record, keyOf(old), keyOf(record->name()));
}

void IDocument::classQuidChanged(Classes* record, const char* old)
{
    m_classByQuid.update(record, keyOf(old), keyOf(record->quid()));
}

void IDocument::objectQuidChanged(DocObject* record, const char* old)
{
    m_objectByQuid.update(record, keyOf(old), keyOf(record->quid()));
}

void IDocument::diagramMechanismChanged(Diagram* record, long old)
{
    m_diagramByMechanism.update(record, mechanismKey(old), mechanismKey(record->mechanism()));
}

} // namespace talmo
