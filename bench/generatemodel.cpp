// Writes a synthetic Rose model for the benchmarks.
//   talmo_generate_model CLASSES DIAGRAMS OUT.mdl
#include <cstdio>
#include <cstdlib>

#include "syntheticmodel.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CLASSES DIAGRAMS OUT.mdl\n", argv[0]);
        return 2;
    }
    const int classes = std::atoi(argv[1]);
    const int diagrams = std::atoi(argv[2]);
    if (classes < 1 || diagrams < 1 || !talmo::bench::writeSyntheticModel(classes, diagrams, argv[3])) {
        std::fprintf(stderr, "generate_model: bad arguments or cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
