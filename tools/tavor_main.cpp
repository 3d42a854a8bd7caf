// The client host: runs the client headless.
#include <cstdio>

int main() {
    std::puts("tavor: client host");
    return 0;
}
