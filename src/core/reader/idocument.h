// The document model of a Rose file: its classifiers with their members, its diagrams with
// their views and lifelines, the collaboration objects with their messages, and the
// relations. The record parsers fill it; the model loader reads it once and drops it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "reader/classes.h"
#include "reader/diagram.h"
#include "reader/docobject.h"
#include "reader/docrelation.h"
#include "reader/doctext.h"
#include "platform/texthash.h"
#include "reader/firstmatchindex.h"

namespace talmo {

class StringList;

class IDocument {
public:
    // Result of resolveRelations when some relation end is not in the document.
    static constexpr int relationUnresolved = 3;

    explicit IDocument(StringList& strings);
    // Empties the document: every record goes, counts are 0, no record is current.
    virtual void clear();
    virtual ~IDocument();
    // Reads the file path + name (name may be null). Returns -1 when the file cannot be
    // read, else 0 or the code of the first problem found.
    virtual int load(const char* name, const char* path) = 0;
    IDocument(const IDocument&) = delete;
    IDocument& operator=(const IDocument&) = delete;

    StringList& strings() const { return *m_strings; }

    // Building, in creation order; the new record becomes the current one.
    Classes& newClass();
    Diagram& newDiagram();
    DocObject& newObject();
    // Appends a relation. A missing end is looked up by its quid, then by its name; missing
    // names and quids are taken from the ends found.
    DocRelation& newRelation(DocText clientName, DocText supplierName, DocText clientQuid,
                             DocText supplierQuid, Classes* client, Classes* supplier, int kind,
                             int ordinal, DocText label);
    Classes* currentClass() const { return m_currentClass; }
    Diagram* currentDiagram() const { return m_currentDiagram; }
    DocObject* currentObject() const { return m_currentObject; }

    // Reading: the i-th record in creation order, or null past the end.
    Classes* classAt(std::size_t i) const;
    Diagram* diagramAt(std::size_t i) const;
    DocObject* objectAt(std::size_t i) const;
    DocRelation* relationAt(std::size_t i) const;
    std::size_t classCount() const { return m_classes.size(); }
    std::size_t diagramCount() const { return m_diagrams.size(); }
    std::size_t objectCount() const { return m_objects.size(); }
    std::size_t relationCount() const { return m_relations.size(); }
    // Frees the i-th relation, which relationAt gives as null from then on; the others keep
    // their places.
    void releaseRelation(std::size_t i);

    // Frees the index of the classifiers by name, which building the space does not read: the
    // classifiers are looked up by name by a scan from then on, until clear.
    void releaseClassNameIndex() { m_classByName.release(); }

    // The first record in creation order with that key; null for none or no match.
    Classes* findClassByName(const char* name) const;
    Classes* findClassByName(std::string_view name) const { return m_classByName.find(name); }
    Classes* findClassByQuid(const char* quid) const;
    Classes* findClassByQuid(std::string_view quid) const { return m_classByQuid.find(quid); }
    DocObject* findObjectByQuid(const char* quid) const;
    DocObject* findObjectByQuid(std::string_view quid) const { return m_objectByQuid.find(quid); }
    // The first diagram whose mechanism_ref names the collaboration with this at-sign
    // number; 0 names no collaboration and gives null.
    Diagram* findDiagramByMechanism(long mechanism) const;

    // The file whose records are being read: 0 the model, then its controlled units.
    void setReadingFile(long file) { m_readingFile = file; }
    long readingFile() const { return m_readingFile; }
    // At-sign numbers belong to the file they are written in: a model and its units may each
    // use a number for a different record. A number of the reading file as a key that is
    // unique across the files; 0 stays 0 (no record), and the model's numbers are their own keys.
    long atSignKey(long number) const;

    // The label of an association's role: its name, else its multiplicity; null for none.
    void setRoleText(const char* quid, const char* text);
    const char* roleText(const char* quid) const;

    // Looks up every relation end still missing, by quid and then by name, and fills the
    // missing names and quids from the ends found. Gives 0, or relationUnresolved when some
    // end stays missing; every other relation is still resolved.
    int resolveRelations();

private:
    friend class Classes;
    friend class Diagram;
    friend class DocObject;
    void classNameChanged(Classes* record, const char* old);
    void classQuidChanged(Classes* record, const char* old);
    void objectQuidChanged(DocObject* record, const char* old);
    void diagramMechanismChanged(Diagram* record, long old);
    bool resolveEnd(Classes*& end, const char*& name, const char*& quid) const;

    StringList* m_strings;
    std::vector<std::unique_ptr<Classes>> m_classes;
    std::vector<std::unique_ptr<Diagram>> m_diagrams;
    std::vector<std::unique_ptr<DocObject>> m_objects;
    std::vector<std::unique_ptr<DocRelation>> m_relations;
    Classes* m_currentClass = nullptr;
    Diagram* m_currentDiagram = nullptr;
    DocObject* m_currentObject = nullptr;
    // Real models reuse names and are large: look-ups go through hashed indexes that keep
    // the first-match-in-creation-order rule.
    FirstMatchIndex<std::string_view, Classes, platform::TextHash> m_classByName;
    FirstMatchIndex<std::string_view, Classes, platform::TextHash> m_classByQuid;
    FirstMatchIndex<std::string_view, DocObject, platform::TextHash> m_objectByQuid;
    FirstMatchIndex<long, Diagram> m_diagramByMechanism;
    absl::flat_hash_map<std::string_view, const char*, platform::TextHash, platform::TextEqual> m_roleTexts; // by quid, texts in the pool
    long m_readingFile = 0;
};

} // namespace talmo
