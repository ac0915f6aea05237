// The three music loops: pentatonic, 80 to 100 beats a minute, a little over a minute
// each, rendered so that the end joins the start without a seam.
#pragma once

#include "Inventory.h"

#include <string>
#include <vector>

namespace datagen
{

struct MusicSpec
{
    std::string path; // relative to the data root, with ".ogg"
    double bpm = 90;
    int bars = 24;
    int root = 60;      // MIDI note of the key
    bool minor = false; // the minor pentatonic of the root instead of the major
    uint32_t seed = 1;
    int drive = 1; // 0 calm, 1 steady, 2 lively: how much percussion and bass
};

std::vector<MusicSpec> MusicInventory();

// Interleaved stereo samples of one whole loop.
Samples RenderMusic(const MusicSpec& spec);

} // namespace datagen
