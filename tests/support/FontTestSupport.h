// What the font tests share: an application stand-in that loads font images from files
// and keeps the error boxes it was asked to show, and a helper that writes a PNG.
#pragma once

#include "graphics/MemoryImage.h"
#include "resources/FontHost.h"
#include "resources/ImageLib.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace fonttest
{

class TestFontHost : public Dudi::FontHost
{
public:
    explicit TestFontHost(Dudi::ImageHost* images = nullptr) : mImages(images) {}

    Dudi::MemoryImage* LoadImageFile(const std::string& fileName, bool commitBits) override
    {
        ++mLoads[fileName];
        std::unique_ptr<Dudi::ImageLib::Image> file = Dudi::ImageLib::GetImage(fileName, true);
        if (!file)
            return nullptr;
        auto* image = new Dudi::MemoryImage(mImages);
        image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight(), commitBits);
        image->mFilePath = fileName;
        return image;
    }
    void ShowFatalError(const std::string& text) override { mErrors.push_back(text); }

    Dudi::ImageHost* mImages;
    std::map<std::string, int> mLoads;
    std::vector<std::string> mErrors;
};

// Writes width x height pixels (row after row) as a PNG file.
inline void WritePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& pixels)
{
    Dudi::ImageLib::Image image;
    ASSERT_TRUE(image.Create(width, height));
    std::copy(pixels.begin(), pixels.end(), image.mBits);
    ASSERT_TRUE(Dudi::ImageLib::WritePNGImage(path, image));
}

// Gives the image width x (pixels / width) pixels, row after row.
inline void Fill(Dudi::MemoryImage& image, int width, const std::vector<uint32_t>& pixels)
{
    image.SetBits(pixels.data(), width, int(pixels.size()) / width, true);
}

} // namespace fonttest
