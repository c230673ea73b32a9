// A stand-in main program for the launcher's tests: prints its arguments, one a line, then the
// variable NOMINEX_TEST_MARK, and exits with status 7 so the caller sees whose status it got.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        std::printf("%s\n", argv[i]);
    const char* mark = std::getenv("NOMINEX_TEST_MARK");
    std::printf("mark=%s\n", mark ? mark : "");
    return 7;
}
