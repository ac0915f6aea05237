/*
 * Loads a shared library by name, looks up symbols in it and frees it, using the system zlib. A
 * missing library gives null, a null handle finds no symbol, and freeing null is accepted.
 */
#include "platform/system/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace
{

TEST(DynamicLibrary, FindsSymbolsOfALoadedLibraryAndNothingOfAMissingOne)
{
    EXPECT_EQ(platform::LoadDynamicLibrary("libno-such-library-here.so.1"), nullptr);
    EXPECT_EQ(platform::FindLibrarySymbol(nullptr, "zlibVersion"), nullptr);
    platform::FreeDynamicLibrary(nullptr);

    platform::DynamicLibrary* zlib = platform::LoadDynamicLibrary("libz.so.1");
    ASSERT_NE(zlib, nullptr);
    using Version = const char* (*)();
    const auto version =
        reinterpret_cast<Version>(platform::FindLibrarySymbol(zlib, "zlibVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '1');
    EXPECT_EQ(platform::FindLibrarySymbol(zlib, "no_such_symbol_in_zlib"), nullptr);
    platform::FreeDynamicLibrary(zlib);
}

} // namespace
