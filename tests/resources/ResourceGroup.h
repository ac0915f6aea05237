// A small resource group written into a test's own folder: pictures with an alpha image
// and an alpha grid, a picture the program supplies, a WAV and an Ogg sound, an image
// font made by the font generator and a copy of it. The manifest names everything
// relative to the folder, which the tests make their working folder.
#pragma once

#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace resource_testing
{

// The ids of the group "Sea", by type.
extern const std::vector<std::string> kImageIds;
extern const std::vector<std::string> kSoundIds;
extern const std::vector<std::string> kFontIds;

// The cel picture: 8 x 4 in 4 columns and 2 rows of 2 x 2 cels; its pixel (x, y) has
// red x * 16, green y * 16 and blue 200 before the grid gives it its alpha.
constexpr int kCelsWidth = 8;
constexpr int kCelsHeight = 4;
// The alpha grid's blue channel at (x, y) of a cel.
uint32_t GridAlpha(int x, int y);
// The photo (3 x 2) and the blue channel of its alpha image at (x, y).
constexpr int kPhotoWidth = 3;
constexpr int kPhotoHeight = 2;
uint32_t PhotoAlpha(int x, int y);

class ResourceGroupFolder
{
public:
    // Writes the files and the manifest "sea.xml" and works in the folder.
    ResourceGroupFolder();
    ~ResourceGroupFolder();

    // Writes a file into the folder.
    void Write(const std::string& name, const std::string& bytes) const;
    // Writes a picture as a PNG; pixels are 0xAARRGGBB, top row first.
    void WritePng(const std::string& name, int width, int height,
                  const std::vector<uint32_t>& pixels) const;

    testing_support::TempFolder mFolder;
    testing_support::ScopedWorkingFolder mWorking;
};

} // namespace resource_testing
