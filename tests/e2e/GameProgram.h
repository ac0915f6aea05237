// What the tests that start the built game share: how it is started, its settings file,
// and keeping what the screen showed as a picture.
#pragma once

#include "platform/files/Folders.h"
#include "resources/ImageLib.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace e2e
{

// The renderer a player gets (OpenGL on the desktop); no sound device.
inline const std::vector<std::string> kGameEnvironment = {"SDL_AUDIODRIVER=dummy"};

// The game's title, text -1 of its text table.
constexpr const char* kGameTitle = "Azure Shoal Bazaar";

// The game's settings file in the test's private folders.
inline std::string GameSettingsFile()
{
    return platform::SettingsRoot("Quillbrook", "Coralia") + "settings.cfg";
}

// Gives the game these settings (lines of the file) at its next start.
inline void WriteGameSettings(const std::string& text)
{
    std::filesystem::create_directories(platform::SettingsRoot("Quillbrook", "Coralia"));
    std::ofstream(GameSettingsFile()) << text;
}

// Writes 0xRRGGBB pixels, row after row, as an opaque PNG picture.
inline void KeepScreenshot(const std::vector<uint32_t>& pixels, int width, int height,
                           const std::string& path)
{
    Dudi::ImageLib::Image image;
    ASSERT_TRUE(image.Create(width, height));
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height));
    for (size_t i = 0; i < pixels.size(); ++i)
        image.mBits[i] = 0xFF000000u | pixels[i];
    EXPECT_TRUE(Dudi::ImageLib::WritePNGImage(path, image));
}

} // namespace e2e
