#include <cstdio>

// Start-up is not built yet: the executable only proves that everything links.
int main()
{
    std::fprintf(stderr, "dunmarrow: the game does not start yet\n");
    return 0;
}
