// Stands in for the windows program in the launcher's tests: tells what it was started with, one argument a
// line, its own name first.

#include <cstdio>

int main(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        std::printf("%s\n", argv[i]);
    }
    return 0;
}
