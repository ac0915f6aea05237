// One SDL renderer shared by the window that shows frames with it and the 3-D device
// that draws with it. Whoever owns what the renderer draws on (the window, or the
// software device's surface) destroys it first; textures made before then see that it
// is gone and leave their release to SDL, which freed them with the renderer.
#pragma once

struct SDL_Renderer;
struct SDL_Surface;

namespace platform
{

class SdlRenderer
{
public:
    // Takes both; surface is the software renderer's canvas, or null.
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Null once destroyed.
    SDL_Renderer* Get() const { return mRenderer; }
    void Destroy();

private:
    SDL_Renderer* mRenderer;
    SDL_Surface* mSurface;
};

} // namespace platform
