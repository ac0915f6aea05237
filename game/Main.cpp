// Program entry: creates the game, runs it and deletes it when it returns.
#include "game/screens/GameApp.h"

int main()
{
    auto* app = new Dudi::GameApp();
    app->Initialize();
    app->RunUntilQuit();
    // A run that ended because its resources could not be loaded did not succeed.
    const int exitCode = app->mLoadingFailed ? 1 : 0;
    delete app;
    return exitCode;
}
