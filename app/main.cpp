// Entry point: command line, then the game loop.
#include <cstdio>

int main() {
    std::puts("kombrix");
    return 0;
}
