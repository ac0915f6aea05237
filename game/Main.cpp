// Program entry: creates the application, runs it and deletes it when it returns.
#include "app/DudiAppBase.h"
#include "raster/SWTriTable.h"

int main()
{
    auto* app = new Dudi::DudiAppBase();
    app->mProductName = "Azure_shoal_bazaar";
    app->mCompanyName = "Quillbrook";
    app->mProductVersion = "1.0";
    app->mRegistryKey = "Quillbrook\\Coralia";
    app->mWidth = 1024;
    app->mHeight = 768;
    app->mWindowed = false;
    app->mFullScreenBitDepth = 32;
    // Before anything is drawn.
    Dudi::SWTri_InitTable();
    app->Initialize();
    app->RunUntilQuit();
    delete app;
    return 0;
}
