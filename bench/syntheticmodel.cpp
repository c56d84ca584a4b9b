#include "syntheticmodel.h"

#include <cstdio>

namespace talmo::bench {

bool writeSyntheticModel(int classes, int diagrams, const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fprintf(out, "\n(object Petal\n    version    \t47\n    charSet    \t0)\n\n");
    std::fprintf(out, "(object Class_Category \"Logical View\"\n    logical_models \t(list unit_reference_list");
    for (int c = 0; c < classes; ++c) {
        std::fprintf(out, "\n\t(object Class \"Class%d\"\n\t    quid       \t\"Q%d\"", c, c);
        if (c % 5 != 0)
            std::fprintf(out,
                         "\n\t    superclasses \t(list inheritance_relationship_list\n"
                         "\t\t(object Inheritance_Relationship\n\t\t    quid       \t\"I%d\"\n"
                         "\t\t    supplier   \t\"Logical View::Class%d\"\n\t\t    quidu      \t\"Q%d\"))",
                         c, c - c % 5, c - c % 5);
        std::fprintf(out, "\n\t    operations \t(list Operations");
        for (int o = 0; o < 2; ++o)
            std::fprintf(out, "\n\t\t(object Operation \"operation%d\"\n\t\t    quid       \t\"O%d_%d\"\n"
                              "\t\t    result     \t\"void\")", o, c, o);
        std::fprintf(out, ")\n\t    class_attributes \t(list class_attribute_list");
        for (int a = 0; a < 3; ++a)
            std::fprintf(out, "\n\t\t(object ClassAttribute \"attribute%d\"\n\t\t    quid       \t\"A%d_%d\"\n"
                              "\t\t    type       \t\"int\")", a, c, a);
        std::fprintf(out, "))");
    }
    std::fprintf(out, ")\n    logical_presentations \t(list unit_reference_list");
    const int perDiagram = (classes + diagrams - 1) / diagrams;
    int view = 1;
    for (int d = 0; d < diagrams; ++d) {
        std::fprintf(out, "\n\t(object ClassDiagram \"Diagram%d\"\n\t    quid       \t\"D%d\"\n"
                          "\t    items      \t(list diagram_item_list", d, d);
        for (int i = 0; i < perDiagram; ++i) {
            const int c = d * perDiagram + i;
            if (c >= classes)
                break;
            const int x = 100 + (i % 6) * 200, y = 100 + (i / 6) * 180;
            std::fprintf(out,
                         "\n\t\t(object ClassView \"Class\" \"Logical View::Class%d\" @%d\n"
                         "\t\t    location   \t(%d, %d)\n"
                         "\t\t    label      \t(object ItemLabel\n\t\t\tParent_View \t@%d\n"
                         "\t\t\tlocation   \t(%d, %d)\n\t\t\tlabel      \t\"Class%d\")\n"
                         "\t\t    quidu      \t\"Q%d\")",
                         c, view, x, y, view, x, y - 50, c, c);
            ++view;
        }
        std::fprintf(out, "))");
    }
    std::fprintf(out, "))\n");
    return std::fclose(out) == 0;
}

} // namespace talmo::bench
