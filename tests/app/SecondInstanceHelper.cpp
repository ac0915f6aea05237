// Starts an application named by the first argument, as a second copy of a program
// would; further arguments are its options. When another copy runs, start-up hands
// over to it and ends this process; otherwise this copy prints "first" and ends with
// code 3.
#include "app/DudiAppBase.h"
#include "platform/system/Headless.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // Like the tests that start it, it opens no window and plays no sound.
    platform::UseHeadlessDrivers();
    Dudi::DudiAppBase app;
    app.mProductName = argv[1];
    app.mCommandLineParsed = true;
    for (int i = 2; i < argc; ++i)
        app.ApplyCommandLineOption(argv[i], "");
    app.Initialize();
    std::puts("first");
    return 3;
}
