#include "tools/demo_image.h"

#include <exception>
#include <iostream>

// Writes the demo image to the path given as the only argument.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_image <output.nes>\n";
        return 2;
    }
    try {
        varnel::demo::writeDemoImage(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
