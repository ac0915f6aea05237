/*
 * Checks the application's string table: the built-in ids and their texts, the caller's default
 * for an unknown id, redefining an id, and gDudiAppBase following the object's lifetime.
 */
#include "app/DudiAppBase.h"

#include <gtest/gtest.h>

namespace
{

TEST(StringTable, HoldsTheBuiltInTextsAndFallsBackToTheDefault)
{
    Dudi::DudiAppBase app;
    EXPECT_EQ(Dudi::gDudiAppBase, &app);
    EXPECT_EQ(app.LookupString("DIALOG_BUTTON_OK", L"x"), L"OK");
    EXPECT_EQ(app.LookupString("UP_TO_DATE_TITLE", L"x"), L"Up to Date");
    // The built-in table holds exactly eight ids; an absent id, including a wrongly cased one,
    // returns the given default unchanged, even an empty one.
    EXPECT_EQ(app.mStringTable.size(), 8u);
    EXPECT_EQ(app.LookupString("FATAL_ERROR", L"FATAL ERROR"), L"FATAL ERROR");
    // Ids are case-sensitive.
    EXPECT_EQ(app.LookupString("dialog_button_ok", L"default"), L"default");
    EXPECT_EQ(app.LookupString("UNDEFINED", L""), L"");
}

TEST(StringTable, DefiningAnIdAgainKeepsOnlyTheLastText)
{
    Dudi::DudiAppBase app;
    // DefineString replaces an existing text instead of keeping the first, for new and built-in
    // ids alike.
    app.DefineString("FATAL_ERROR", L"Oops");
    app.DefineString("FATAL_ERROR", L"Fehler");
    EXPECT_EQ(app.LookupString("FATAL_ERROR", L"FATAL ERROR"), L"Fehler");
    app.DefineString("DIALOG_BUTTON_OK", L"Ja");
    EXPECT_EQ(app.LookupString("DIALOG_BUTTON_OK", L"OK"), L"Ja");
}

TEST(StringTable, TheApplicationPointerLivesWithTheObject)
{
    {
        Dudi::DudiAppBase app;
        EXPECT_EQ(Dudi::gDudiAppBase, &app);
    }
    EXPECT_EQ(Dudi::gDudiAppBase, nullptr);
}

} // namespace
