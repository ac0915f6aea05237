// The profile manager's buttons stand where its opening zoom drew them, on its sheet; and
// the new-profile dialog over it keeps its name field focused.
#include "GameRun.h"

#include "game/base/UIScale.h"
#include "game/screens/CCreateUserDialog.h"
#include "game/screens/CUserManagerDialog.h"

#include "core/AppDataFolder.h"
#include "graphics/MemoryImage.h"
#include "widgets/ButtonWidget.h"
#include "widgets/EditWidget.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

// The open dialog places Select, New and Delete at screen rows; its zoom draws them at
// rows of the dialog. The two must agree, or the buttons jump as the zoom ends; and the
// lowest button must end on the sheet, clear of its rim.
TEST(ProfileManager, ButtonsStandWhereTheZoomDrewThemAndOnTheSheet)
{
    GameRun run;
    std::filesystem::remove(GetAppDataFolder() + "data.dat");
    ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
    const float s = gUIScale;
    auto* dialog = dynamic_cast<CUserManagerDialog*>(run.OpenProfileManager());
    ASSERT_NE(dialog, nullptr);
    run.Updates(60);
    const struct
    {
        int id;
        float rowInZoom;
    } rows[] = {{CUserManagerDialog::kSelect, 304}, {CUserManagerDialog::kNew, 347},
                {CUserManagerDialog::kDelete, 389}};
    for (const auto& [id, rowInZoom] : rows)
    {
        const ButtonWidget* button = dialog->GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->mY - dialog->mY, int(rowInZoom * s)) << id;
        EXPECT_EQ(button->mX - dialog->mX, dialog->mWidth / 2 - button->mWidth / 2) << id;
    }
    auto* sheet = dynamic_cast<MemoryImage*>(dialog->mComponentImage);
    ASSERT_NE(sheet, nullptr);
    const ButtonWidget* lowest = dialog->GetButton(CUserManagerDialog::kDelete);
    // In the picture's own pixels: a few rows below the button, the parchment still.
    const int below = int((lowest->mY + lowest->mHeight - dialog->mY) / s) + 4;
    ASSERT_LT(below, sheet->mHeight);
    const uint32_t pixel = sheet->GetBits()[below * sheet->mWidth + sheet->mWidth / 2];
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_GT(int(pixel >> 16 & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel & 0xFF), 3 * 180);
}

// Whatever takes the focus from the name field, the dialog takes it back at its next
// update while the application is active, during the opening zoom as well; while the
// application is inactive it leaves the focus where it is.
TEST(CreateProfile, TheNameFieldTakesTheFocusBackAtEveryUpdate)
{
    GameRun run;
    std::filesystem::remove(GetAppDataFolder() + "data.dat");
    ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
    auto* manager = dynamic_cast<CUserManagerDialog*>(run.OpenProfileManager());
    ASSERT_NE(manager, nullptr);
    run.Updates(60);
    run.ClickCentre(manager->GetButton(CUserManagerDialog::kNew));
    auto* create = dynamic_cast<CCreateUserDialog*>(run.app.FindDialog(DialogId::CreateUser));
    ASSERT_NE(create, nullptr);
    EditWidget* field = create->GetNameField();
    for (int update = 0; update < 70; update += 7)
    {
        run.app.mWidgetManager->SetFocus(manager);
        ASSERT_FALSE(field->mHasFocus);
        run.Updates(1);
        EXPECT_TRUE(field->mHasFocus) << "update " << update;
        run.Updates(6);
    }
    run.app.mWidgetManager->SetFocus(manager);
    run.app.mActive = false;
    run.Updates(3);
    EXPECT_FALSE(field->mHasFocus);
    run.app.mActive = true;
    run.Updates(1);
    EXPECT_TRUE(field->mHasFocus);
}

} // namespace
