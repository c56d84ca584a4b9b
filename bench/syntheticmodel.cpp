/*
 * Writes made-up class models to a file in three formats: Rose petal text, XMI 1.1 and XMI 2.1.
 * Each writer prints the classes with their features and relations first and the diagrams that
 * place them after, straight to the file. Ids, names and positions are computed from the class,
 * diagram and attribute numbers, so a reference is printed without looking anything up, and the
 * same arguments give the same file. The classes are dealt out in order, each to one diagram. The
 * writers divide by the number of diagrams, so it must be at least one.
 */
#include "syntheticmodel.h"

#include <cstdio>

namespace talmo::bench {

// Writes the Rose form: one category holding a list of all classes, then a list of all diagrams.
// The parentheses are opened and closed by different calls, so a change to one string has to keep
// the balance with the others. An existing file at the path is overwritten.
bool writeSyntheticModel(int classes, int diagrams, const std::string& path)
{
    // Binary mode keeps the line ends as the strings give them on every platform.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "\n(object Petal\n    version    \t47\n    charSet    \t0)\n\n");
    // Leaves two parentheses open, the category and its list of models; the list is closed after
    // the last class, the category at the very end.
    std::fprintf(out, "(object Class_Category \"Logical View\"\n    logical_models \t(list unit_reference_list");
    for (int c = 0; c < classes; ++c) {
        // The quid is the letter Q and the class number. Superclass entries and class views repeat
        // it as their quidu, so the two spellings must stay alike.
        std::fprintf(out, "\n\t(object Class \"Class%d\"\n\t    quid       \t\"Q%d\"", c, c);
        // Classes come in groups of five, the first being the superclass of the other four. Class7
        // has 7 % 5 = 2 and so derives from Class5, while Class5 has no superclass. The superclass
        // has the lower number, so it is already in the file when it is named.
        if (c % 5 != 0)
            std::fprintf(out,
                         "\n\t    superclasses \t(list inheritance_relationship_list\n"
                         "\t\t(object Inheritance_Relationship\n\t\t    quid       \t\"I%d\"\n"
                         "\t\t    supplier   \t\"Logical View::Class%d\"\n\t\t    quidu      \t\"Q%d\"))",
                         c, c - c % 5, c - c % 5);
        // Opens the list of operations, which the string that starts the attributes closes. The
        // quids join the class and operation numbers, as in O7_1, because the names operation0 and
        // operation1 recur in every class.
        std::fprintf(out, "\n\t    operations \t(list Operations");
        for (int o = 0; o < 2; ++o)
            std::fprintf(out, "\n\t\t(object Operation \"operation%d\"\n\t\t    quid       \t\"O%d_%d\"\n"
                              "\t\t    result     \t\"void\")", o, c, o);
        std::fprintf(out, ")\n\t    class_attributes \t(list class_attribute_list");
        // Three attributes per class, again with the class number in the quid: the second one of
        // Class7 is A7_1.
        for (int a = 0; a < 3; ++a)
            std::fprintf(out, "\n\t\t(object ClassAttribute \"attribute%d\"\n\t\t    quid       \t\"A%d_%d\"\n"
                              "\t\t    type       \t\"int\")", a, c, a);
        // Closes the list of attributes and then the class.
        std::fprintf(out, "))");
    }
    // Ends the list of classes and opens the list of diagrams in the same category.
    std::fprintf(out, ")\n    logical_presentations \t(list unit_reference_list");
    // Rounded up, so that the diagrams together have room for every class. Seven classes in three
    // diagrams give (7 + 3 - 1) / 3 = 3, and the diagrams then hold 3, 3 and 1.
    const int perDiagram = (classes + diagrams - 1) / diagrams;
    // Counts the views through the whole file and does not start again with each diagram, so every
    // view has its own number for its label to refer to.
    int view = 1;
    for (int d = 0; d < diagrams; ++d) {
        // Every requested diagram is written here, even one left without classes by the rounding.
        // Four classes in three diagrams are split 2, 2 and 0, and the third gets an empty list of
        // items.
        std::fprintf(out, "\n\t(object ClassDiagram \"Diagram%d\"\n\t    quid       \t\"D%d\"\n"
                          "\t    items      \t(list diagram_item_list", d, d);
        for (int i = 0; i < perDiagram; ++i) {
            const int c = d * perDiagram + i;
            // The last diagrams can run past the end of the classes: with seven classes in three
            // diagrams, the third one starts at class 6 and stops at 7.
            if (c >= classes)
                break;
            // Rows of six, 200 units apart across and 180 down. The ninth view of a diagram, i =
            // 8, is in column 2 of row 1, at (500, 280), and its label lies 50 less in y, at (500,
            // 230).
            const int x = 100 + (i % 6) * 200, y = 100 + (i / 6) * 180;
            // The view names its class twice, by the full path in the category and by quidu. The @
            // number of the view is repeated in the label's Parent_View.
            std::fprintf(out,
                         "\n\t\t(object ClassView \"Class\" \"Logical View::Class%d\" @%d\n"
                         "\t\t    location   \t(%d, %d)\n"
                         "\t\t    label      \t(object ItemLabel\n\t\t\tParent_View \t@%d\n"
                         "\t\t\tlocation   \t(%d, %d)\n\t\t\tlabel      \t\"Class%d\")\n"
                         "\t\t    quidu      \t\"Q%d\")",
                         c, view, x, y, view, x, y - 50, c, c);
            ++view;
        }
        // Closes the list of items and the diagram.
        std::fprintf(out, "))");
    }
    // Closes the list of diagrams and the category that was opened before the first class.
    std::fprintf(out, "))\n");
    // Output is buffered, so a full disk may show only when the rest is flushed here. That is why
    // the result of closing decides the return value.
    return std::fclose(out) == 0;
}

namespace {

// The exporter's tagged values of a class and of an attribute, which make up most of a file.
void writeClassTags(std::FILE* out, int c, int package)
{
    // The package number is printed twice, in hexadecimal within the id and in decimal within the
    // name: package 10 gives EAPK_0000000A and Package10. The id must match the one its package
    // element is given. The local id counts from 1, and the angle brackets around "none" are
    // escaped to keep the XML well formed.
    std::fprintf(out,
                 "\t\t\t\t\t\t<UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"isSpecification\" value=\"false\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_stype\" value=\"Class\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_ntype\" value=\"0\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"version\" value=\"1.0\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"package\" value=\"EAPK_%08X_0000_0000_0000_000000000000\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"date_created\" value=\"2024-03-01 10:00:00\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"date_modified\" value=\"2024-03-01 10:00:00\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"gentype\" value=\"&lt;none&gt;\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"tagged\" value=\"0\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"package_name\" value=\"Package%d\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"phase\" value=\"1.0\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"complexity\" value=\"1\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"status\" value=\"Proposed\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"tpos\" value=\"0\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_localid\" value=\"%d\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_eleType\" value=\"element\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"style\" value=\"BackColor=-1;BorderColor=-1;BorderWidth=-1;"
                 "FontColor=-1;VSwimLanes=1;HSwimLanes=1;BorderStyle=0;\"/>\n"
                 "\t\t\t\t\t\t</UML:ModelElement.taggedValue>\n",
                 package, package, c + 1);
}

// Prints attribute a of class c, with its type named in a tagged value. The guid is made of both
// numbers. The local id runs through the whole model, three to a class: attribute 1 of class 2
// gets 2 * 3 + 1 + 1 = 8. The factor 3 has to follow the number of attributes the caller writes,
// or ids of neighbouring classes would overlap or leave gaps.
void writeAttribute(std::FILE* out, int c, int a)
{
    std::fprintf(out,
                 "\t\t\t\t\t\t\t<UML:Attribute name=\"attribute%d\" changeable=\"none\" visibility=\"private\" "
                 "ownerScope=\"instance\" targetScope=\"instance\">\n"
                 "\t\t\t\t\t\t\t\t<UML:Attribute.initialValue>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:Expression/>\n"
                 "\t\t\t\t\t\t\t\t</UML:Attribute.initialValue>\n"
                 "\t\t\t\t\t\t\t\t<UML:StructuralFeature.type>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:Classifier xmi.idref=\"eaxmiid0\"/>\n"
                 "\t\t\t\t\t\t\t\t</UML:StructuralFeature.type>\n"
                 "\t\t\t\t\t\t\t\t<UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"type\" value=\"int\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"derived\" value=\"0\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"containment\" value=\"Not Specified\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ordered\" value=\"0\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"collection\" value=\"false\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"position\" value=\"%d\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"lowerBound\" value=\"1\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"upperBound\" value=\"1\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_guid\" value=\"{%08X-0000-4000-8000-%012X}\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_localid\" value=\"%d\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"styleex\" value=\"volatile=0;\"/>\n"
                 "\t\t\t\t\t\t\t\t</UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t</UML:Attribute>\n",
                 a, a, c, a, c * 3 + a + 1);
}

// An association from class c to class c - 1, with a role name at its far end.
void writeAssociation(std::FILE* out, int c)
{
    // Needs c of at least 1, since the far end is class c - 1. For c = 5 the association A0000005
    // has a first end of type C0000005, not navigable and with multiplicity 0..*, and a navigable
    // second end named role4 of type C0000004. The type attributes must be spelled exactly as the
    // ids of the classes.
    std::fprintf(out,
                 "\t\t\t\t\t<UML:Association xmi.id=\"EAID_A%07d_0000_0000_0000_000000000000\" visibility=\"public\" "
                 "isRoot=\"false\" isLeaf=\"false\" isAbstract=\"false\">\n"
                 "\t\t\t\t\t\t<UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"style\" value=\"3\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_type\" value=\"Association\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"direction\" value=\"Source -&gt; Destination\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"linemode\" value=\"3\"/>\n"
                 "\t\t\t\t\t\t\t<UML:TaggedValue tag=\"seqno\" value=\"0\"/>\n"
                 "\t\t\t\t\t\t</UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t<UML:Association.connection>\n"
                 "\t\t\t\t\t\t\t<UML:AssociationEnd visibility=\"public\" multiplicity=\"0..*\" aggregation=\"none\" "
                 "isOrdered=\"false\" targetScope=\"instance\" changeable=\"none\" isNavigable=\"false\" "
                 "type=\"EAID_C%07d_0000_0000_0000_000000000000\">\n"
                 "\t\t\t\t\t\t\t\t<UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"containment\" value=\"Unspecified\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"sourcestyle\" value=\"Union=0;Derived=0;AllowDuplicates=0;"
                 "Owned=0;Navigable=Non-Navigable;\"/>\n"
                 "\t\t\t\t\t\t\t\t</UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t</UML:AssociationEnd>\n"
                 "\t\t\t\t\t\t\t<UML:AssociationEnd name=\"role%d\" visibility=\"public\" multiplicity=\"1\" "
                 "aggregation=\"none\" isOrdered=\"false\" targetScope=\"instance\" changeable=\"none\" "
                 "isNavigable=\"true\" type=\"EAID_C%07d_0000_0000_0000_000000000000\">\n"
                 "\t\t\t\t\t\t\t\t<UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"containment\" value=\"Unspecified\"/>\n"
                 "\t\t\t\t\t\t\t\t\t<UML:TaggedValue tag=\"deststyle\" value=\"Union=0;Derived=0;AllowDuplicates=0;"
                 "Owned=0;Navigable=Navigable;\"/>\n"
                 "\t\t\t\t\t\t\t\t</UML:ModelElement.taggedValue>\n"
                 "\t\t\t\t\t\t\t</UML:AssociationEnd>\n"
                 "\t\t\t\t\t\t</UML:Association.connection>\n"
                 "\t\t\t\t\t</UML:Association>\n",
                 c, c, c - 1, c - 1);
}

} // namespace

// Writes the XMI 1.1 form: header, one model with the packages and their contents, then the
// diagrams beside the model. Package d and diagram d cover the same classes, as both loops start
// from d * perDiagram.
bool writeSyntheticXmi(int classes, int diagrams, const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // The declared encoding is windows-1252, and the strings and numbers written are plain ASCII,
    // so their bytes are valid in it as they stand.
    std::fprintf(out,
                 "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\" ?>\n"
                 "<XMI xmi.version=\"1.1\" xmlns:UML=\"omg.org/UML1.3\" timestamp=\"2024-03-01 10:00:00\">\n"
                 "\t<XMI.header>\n\t\t<XMI.documentation>\n"
                 "\t\t\t<XMI.exporter>Enterprise Architect</XMI.exporter>\n"
                 "\t\t\t<XMI.exporterVersion>2.5</XMI.exporterVersion>\n"
                 "\t\t</XMI.documentation>\n\t</XMI.header>\n"
                 "\t<XMI.content>\n"
                 "\t\t<UML:Model name=\"EA Model\" xmi.id=\"MX_EAID_00000000_0000_0000_0000_000000000000\">\n"
                 "\t\t\t<UML:Namespace.ownedElement>\n"
                 "\t\t\t\t<UML:Class name=\"EARootClass\" xmi.id=\"EAID_11111111_5487_4080_A7F4_41526CB0AA00\" "
                 "isRoot=\"true\" isLeaf=\"false\" isAbstract=\"false\"/>\n");
    // One package per diagram, holding the classes that diagram shows.
    const int perDiagram = (classes + diagrams - 1) / diagrams;
    // Package ids are in hexadecimal with eight digits, while class, association and diagram ids
    // are in decimal with seven. A reference must use the format of its target, or the two part
    // ways from number 10 on.
    for (int d = 0; d < diagrams; ++d) {
        const int first = d * perDiagram;
        // Rounding up can use up the classes early. Four classes in three diagrams make two to a
        // package, so package 2 would start at class 4 and is not written.
        if (first >= classes)
            break;
        std::fprintf(out,
                     "\t\t\t\t<UML:Package name=\"Package%d\" xmi.id=\"EAPK_%08X_0000_0000_0000_000000000000\" "
                     "isRoot=\"false\" isLeaf=\"false\" isAbstract=\"false\" visibility=\"public\">\n"
                     "\t\t\t\t\t<UML:ModelElement.taggedValue>\n"
                     "\t\t\t\t\t\t<UML:TaggedValue tag=\"parent\" value=\"MX_EAID_00000000_0000_0000_0000_000000000000\"/>\n"
                     "\t\t\t\t\t\t<UML:TaggedValue tag=\"ea_package_id\" value=\"%d\"/>\n"
                     "\t\t\t\t\t</UML:ModelElement.taggedValue>\n"
                     "\t\t\t\t\t<UML:Namespace.ownedElement>\n",
                     d, d, d + 1);
        // The first bound cuts the last package short when the classes do not divide evenly; the
        // second ends a full one.
        for (int c = first; c < classes && c < first + perDiagram; ++c) {
            std::fprintf(out,
                         "\t\t\t\t\t<UML:Class name=\"Class%d\" xmi.id=\"EAID_C%07d_0000_0000_0000_000000000000\" "
                         "visibility=\"public\" namespace=\"EAPK_%08X_0000_0000_0000_000000000000\" isRoot=\"false\" "
                         "isLeaf=\"false\" isAbstract=\"false\" isActive=\"false\">\n",
                         c, c, d);
            writeClassTags(out, c, d);
            std::fprintf(out, "\t\t\t\t\t\t<UML:Classifier.feature>\n");
            // This count and the factor 3 in the attributes' local id belong together.
            for (int a = 0; a < 3; ++a)
                writeAttribute(out, c, a);
            std::fprintf(out, "\t\t\t\t\t\t</UML:Classifier.feature>\n\t\t\t\t\t</UML:Class>\n");
            // Class 0 has no predecessor, so a model of N classes has N - 1 associations, forming
            // one chain. Each is written after its class, within the same package. The first class
            // of a later package is tied to the last class of the package before it: at 25 per
            // package, Class25 in Package1 points to Class24 in Package0.
            if (c > 0)
                writeAssociation(out, c);
        }
        std::fprintf(out, "\t\t\t\t\t</UML:Namespace.ownedElement>\n\t\t\t\t</UML:Package>\n");
    }
    // The model is closed first, because the diagrams are its siblings in the content element and
    // point back into it by id.
    std::fprintf(out, "\t\t\t</UML:Namespace.ownedElement>\n\t\t</UML:Model>\n");

    for (int d = 0; d < diagrams; ++d) {
        // The same start and the same stop as for the packages, so that a diagram is never written
        // for a package that was left out.
        const int first = d * perDiagram;
        if (first >= classes)
            break;
        // The owner and the package tag both name package d, and the diagram's own local id counts
        // from 1.
        std::fprintf(out,
                     "\t\t<UML:Diagram name=\"Diagram%d\" xmi.id=\"EAID_D%07d_0000_0000_0000_000000000000\" "
                     "diagramType=\"ClassDiagram\" owner=\"EAPK_%08X_0000_0000_0000_000000000000\" "
                     "toolName=\"Enterprise Architect 2.5\">\n"
                     "\t\t\t<UML:ModelElement.taggedValue>\n"
                     "\t\t\t\t<UML:TaggedValue tag=\"version\" value=\"1.0\"/>\n"
                     "\t\t\t\t<UML:TaggedValue tag=\"package\" value=\"EAPK_%08X_0000_0000_0000_000000000000\"/>\n"
                     "\t\t\t\t<UML:TaggedValue tag=\"type\" value=\"Logical\"/>\n"
                     "\t\t\t\t<UML:TaggedValue tag=\"ea_localid\" value=\"%d\"/>\n"
                     "\t\t\t</UML:ModelElement.taggedValue>\n"
                     "\t\t\t<UML:Diagram.element>\n",
                     d, d, d, d, d + 1);
        for (int i = 0; i < perDiagram && first + i < classes; ++i) {
            // The same rows of six with boxes of 120 by 90, which leaves gaps of 60 both ways. For
            // i = 8 the box has left 400, top 190, right 520 and bottom 280.
            const int left = 40 + (i % 6) * 180, top = 40 + (i / 6) * 150;
            // The subject is the class's id by its number in the model, whereas seqno starts from
            // 1 in each diagram. DUID is the class number in hexadecimal, unique in the file
            // because a class is shown once.
            std::fprintf(out,
                         "\t\t\t\t<UML:DiagramElement geometry=\"Left=%d;Top=%d;Right=%d;Bottom=%d;\" "
                         "subject=\"EAID_C%07d_0000_0000_0000_000000000000\" seqno=\"%d\" style=\"DUID=%08X;\"/>\n",
                         left, top, left + 120, top + 90, first + i, i + 1, first + i);
        }
        std::fprintf(out, "\t\t\t</UML:Diagram.element>\n\t\t</UML:Diagram>\n");
    }
    std::fprintf(out, "\t</XMI.content>\n</XMI>\n");
    return std::fclose(out) == 0;
}

// Writes the XMI 2.1 form with the same split into packages, the same three attributes per class
// and the same chain of associations. Here the diagrams go into an extension element after the
// model. No classes are needed for a well-formed file, but at least one diagram is.
bool writeSyntheticXmi2(int classes, int diagrams, const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // The data type int is declared once, ahead of the packages, and every attribute refers to it
    // by its id.
    std::fprintf(out,
                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                 "<xmi:XMI xmi:version=\"2.1\" xmlns:uml=\"http://schema.omg.org/UML/2.1\" "
                 "xmlns:xmi=\"http://schema.omg.org/XMI/2.1\">\n"
                 "\t<xmi:Documentation exporter=\"Enterprise Architect\" exporterVersion=\"6.5\"/>\n"
                 "\t<uml:Model xmi:type=\"uml:Model\" name=\"EA_Model\" visibility=\"public\">\n"
                 "\t\t<packagedElement xmi:type=\"uml:DataType\" xmi:id=\"EAID_T0000000_0000_0000_0000_000000000000\" "
                 "name=\"int\" visibility=\"public\"/>\n");
    // Rounded up as in the other writers: 2,000 classes in 80 diagrams give 2079 / 80 = 25 to a
    // package.
    const int perDiagram = (classes + diagrams - 1) / diagrams;
    for (int d = 0; d < diagrams; ++d) {
        const int first = d * perDiagram;
        if (first >= classes)
            break;
        std::fprintf(out,
                     "\t\t<packagedElement xmi:type=\"uml:Package\" xmi:id=\"EAPK_%08X_0000_0000_0000_000000000000\" "
                     "name=\"Package%d\" visibility=\"public\">\n",
                     d, d);
        for (int c = first; c < classes && c < first + perDiagram; ++c) {
            std::fprintf(out,
                         "\t\t\t<packagedElement xmi:type=\"uml:Class\" xmi:id=\"EAID_C%07d_0000_0000_0000_000000000000\" "
                         "name=\"Class%d\" visibility=\"public\">\n",
                         c, c);
            // The attribute and its two bounds each need an id of their own, so the letters P, L
            // and U set them apart in front of the same pair of numbers. Attribute 1 of class 7
            // has EAID_P0000007_0001 at the start of its id.
            for (int a = 0; a < 3; ++a)
                std::fprintf(out,
                             "\t\t\t\t<ownedAttribute xmi:type=\"uml:Property\" "
                             "xmi:id=\"EAID_P%07d_%04d_0000_0000_000000000000\" name=\"attribute%d\" "
                             "visibility=\"private\" isStatic=\"false\" isReadOnly=\"false\" isDerived=\"false\" "
                             "isOrdered=\"false\" isUnique=\"true\" isDerivedUnion=\"false\">\n"
                             "\t\t\t\t\t<lowerValue xmi:type=\"uml:LiteralInteger\" "
                             "xmi:id=\"EAID_L%07d_%04d_0000_0000_000000000000\" value=\"1\"/>\n"
                             "\t\t\t\t\t<upperValue xmi:type=\"uml:LiteralUnlimitedNatural\" "
                             "xmi:id=\"EAID_U%07d_%04d_0000_0000_000000000000\" value=\"1\"/>\n"
                             "\t\t\t\t\t<type xmi:idref=\"EAID_T0000000_0000_0000_0000_000000000000\"/>\n"
                             "\t\t\t\t</ownedAttribute>\n",
                             c, a, a, c, a, c, a);
            // The class ends before its association begins, which makes the association a member
            // of the package and not of the class.
            std::fprintf(out, "\t\t\t</packagedElement>\n");
            // Skips class 0, which has no class before it. For c = 5 the dst end has type C0000005
            // - 1, that is C0000004, and the src end has type C0000005. The memberEnd references
            // repeat the ids of the two ownedEnd elements. The src end's bounds 0 and -1 stand
            // where the XMI 1.1 writer has 0..*. The eleven arguments must keep the order of the
            // placeholders, and only the sixth is c - 1.
            if (c > 0)
                std::fprintf(out,
                             "\t\t\t<packagedElement xmi:type=\"uml:Association\" "
                             "xmi:id=\"EAID_A%07d_0000_0000_0000_000000000000\" visibility=\"public\">\n"
                             "\t\t\t\t<memberEnd xmi:idref=\"EAID_dst%07d_0000_0000_0000_000000000000\"/>\n"
                             "\t\t\t\t<memberEnd xmi:idref=\"EAID_src%07d_0000_0000_0000_000000000000\"/>\n"
                             "\t\t\t\t<ownedEnd xmi:type=\"uml:Property\" xmi:id=\"EAID_dst%07d_0000_0000_0000_000000000000\" "
                             "visibility=\"public\" association=\"EAID_A%07d_0000_0000_0000_000000000000\" "
                             "aggregation=\"none\">\n"
                             "\t\t\t\t\t<type xmi:idref=\"EAID_C%07d_0000_0000_0000_000000000000\"/>\n"
                             "\t\t\t\t</ownedEnd>\n"
                             "\t\t\t\t<ownedEnd xmi:type=\"uml:Property\" xmi:id=\"EAID_src%07d_0000_0000_0000_000000000000\" "
                             "visibility=\"public\" association=\"EAID_A%07d_0000_0000_0000_000000000000\" "
                             "aggregation=\"none\">\n"
                             "\t\t\t\t\t<lowerValue xmi:type=\"uml:LiteralInteger\" "
                             "xmi:id=\"EAID_LA%07d_0000_0000_0000_00000000000\" value=\"0\"/>\n"
                             "\t\t\t\t\t<upperValue xmi:type=\"uml:LiteralUnlimitedNatural\" "
                             "xmi:id=\"EAID_UA%07d_0000_0000_0000_00000000000\" value=\"-1\"/>\n"
                             "\t\t\t\t\t<type xmi:idref=\"EAID_C%07d_0000_0000_0000_000000000000\"/>\n"
                             "\t\t\t\t</ownedEnd>\n"
                             "\t\t\t</packagedElement>\n",
                             c, c, c, c, c, c - 1, c, c, c, c, c);
        }
        // Closes the package, which uses the same element name as the classes and associations in
        // it, so the nesting rests on the order of these calls.
        std::fprintf(out, "\t\t</packagedElement>\n");
    }
    // Ends the model and opens the extension that holds the diagrams; these find their packages
    // and classes through ids alone.
    std::fprintf(out, "\t</uml:Model>\n\t<xmi:Extension extender=\"Enterprise Architect\" extenderID=\"6.5\">\n"
                      "\t\t<diagrams>\n");
    for (int d = 0; d < diagrams; ++d) {
        // Stops where the package loop stopped, so each diagram's package exists in the model.
        const int first = d * perDiagram;
        if (first >= classes)
            break;
        // The numbers are the diagram's id in decimal, its package in hexadecimal, the local id
        // from 1, the owner, which is that same package, and the name.
        std::fprintf(out,
                     "\t\t\t<diagram xmi:id=\"EAID_D%07d_0000_0000_0000_000000000000\">\n"
                     "\t\t\t\t<model package=\"EAPK_%08X_0000_0000_0000_000000000000\" localID=\"%d\" "
                     "owner=\"EAPK_%08X_0000_0000_0000_000000000000\"/>\n"
                     "\t\t\t\t<properties name=\"Diagram%d\" type=\"Logical\"/>\n"
                     "\t\t\t\t<project author=\"bench\" version=\"1.0\" created=\"2024-03-01 10:00:00\" "
                     "modified=\"2024-03-01 10:00:00\"/>\n"
                     "\t\t\t\t<style1 value=\"ShowPrivate=1;ShowProtected=1;ShowPublic=1;HideRelationships=0;\"/>\n"
                     "\t\t\t\t<elements>\n",
                     d, d, d + 1, d, d);
        // The second bound ends the last diagram with the last class, so no element has a subject
        // beyond the model.
        for (int i = 0; i < perDiagram && first + i < classes; ++i) {
            // The same grid as in the XMI 1.1 form, which puts a class at the same place in both
            // files: i = 6 starts the second row at left 40, top 190.
            const int left = 40 + (i % 6) * 180, top = 40 + (i / 6) * 150;
            std::fprintf(out,
                         "\t\t\t\t\t<element geometry=\"Left=%d;Top=%d;Right=%d;Bottom=%d;\" "
                         "subject=\"EAID_C%07d_0000_0000_0000_000000000000\" seqno=\"%d\" "
                         "style=\"DUID=%08X;NSL=0;BCol=-1;BFol=-1;LCol=-1;LWth=-1;\"/>\n",
                         left, top, left + 120, top + 90, first + i, i + 1, first + i);
        }
        std::fprintf(out, "\t\t\t\t</elements>\n\t\t\t</diagram>\n");
    }
    std::fprintf(out, "\t\t</diagrams>\n\t</xmi:Extension>\n</xmi:XMI>\n");
    // As in the other writers, a failure while flushing the last of the output makes the result
    // false.
    return std::fclose(out) == 0;
}

} // namespace talmo::bench
