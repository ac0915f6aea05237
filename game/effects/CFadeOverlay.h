// The fade-in from black that a screen or board restarts when it begins and draws over
// itself last: a 2 x 2 black image whose alpha falls from 255 to 0 over 128 updates,
// stretched over the whole screen. One per process, one timeline for every screen.
#pragma once

#include <memory>

namespace Dudi
{

class DDImage;
class Graphics;

class CFadeOverlay
{
public:
    // Made at the first call, so the first use starts a fade from black.
    static CFadeOverlay* GetInstance();
    static void DestroyInstance();
    ~CFadeOverlay();

    void Restart();
    void Update();
    // Nothing once the fade is over.
    void Draw(Graphics* g);

    float GetAlpha() const { return mAlpha; }
    int GetFilledAlpha() const { return mFilledAlpha; }
    DDImage* GetImage() const { return mImage.get(); }

private:
    CFadeOverlay();
    void Fill(int alpha);

    std::unique_ptr<DDImage> mImage;
    float mAlpha = 255;
    // What the image's pixels carry; 0 when the overlay is gone.
    int mFilledAlpha = 255;
};

} // namespace Dudi
