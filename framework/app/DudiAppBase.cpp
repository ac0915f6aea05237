#include "DudiAppBase.h"

namespace Dudi
{

DudiAppBase* gDudiAppBase = nullptr;

DudiAppBase::DudiAppBase()
{
    gDudiAppBase = this;

    DefineString("DIALOG_BUTTON_OK", L"OK");
    DefineString("DIALOG_BUTTON_CANCEL", L"CANCEL");
    DefineString("UPDATE_CHECK_TITLE", L"Update Check");
    DefineString("UPDATE_CHECK_BODY",
                 L"Checking if there are any updates available for this product ...");
    DefineString("UP_TO_DATE_TITLE", L"Up to Date");
    DefineString("UP_TO_DATE_BODY",
                 L"There are no updates available for this product at this time.");
    DefineString("NEW_VERSION_TITLE", L"New Version");
    DefineString("NEW_VERSION_BODY",
                 L"There is an update available for this product.  Would you like to visit "
                 L"the web site to download it?");
}

DudiAppBase::~DudiAppBase()
{
    if (gDudiAppBase == this)
        gDudiAppBase = nullptr;
}

} // namespace Dudi
