// Test helper: writes a line to each of its standard streams, then waits
// for ever, as a test that hangs does, until it is killed.
#include <windows.h>

#include <cstdio>

int main()
{
    std::fputs("kav-stderr: written before the hang\n", stderr);
    std::fflush(stderr);
    std::fputs("kav-stdout: written before the hang\n", stdout);
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
