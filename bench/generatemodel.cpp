// Writes a synthetic model for the benchmarks: XMI 1.1 when the file name ends in .xmi or
// .xml (XMI 2.1 with --xmi2), else Rose.
//   talmo_generate_model [--xmi2] CLASSES DIAGRAMS OUT.mdl|OUT.xmi
#include <cstdio>
#include <cstdlib>
#include <string>

#include "syntheticmodel.h"

int main(int argc, char* argv[])
{
    const bool xmi2 = argc > 1 && std::string(argv[1]) == "--xmi2";
    if (xmi2) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s [--xmi2] CLASSES DIAGRAMS OUT.mdl|OUT.xmi\n", argv[0]);
        return 2;
    }
    const int classes = std::atoi(argv[1]);
    const int diagrams = std::atoi(argv[2]);
    const std::string path = argv[3];
    const bool xmi = path.ends_with(".xmi") || path.ends_with(".xml");
    const bool written = classes >= 1 && diagrams >= 1 &&
                         (xmi2  ? talmo::bench::writeSyntheticXmi2(classes, diagrams, path)
                          : xmi ? talmo::bench::writeSyntheticXmi(classes, diagrams, path)
                                : talmo::bench::writeSyntheticModel(classes, diagrams, path));
    if (!written) {
        std::fprintf(stderr, "generate_model: bad arguments or cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
