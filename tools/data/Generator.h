// The data generator: writes the game's data tree, part by part, from the tables and
// the committed sources. Every part writes the same bytes on every run.
#pragma once

#include "ParticleWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace datagen
{

// The parts, in the order a full run makes them.
const std::vector<std::string>& PartNames();

// Writes one part under root (the folder the game runs in), reading committed sources
// from sourceFolder (the repository's data folder). written receives the files made,
// relative to root, with '/' separators. False with the reason in error.
bool GeneratePart(const std::string& part, const std::string& sourceFolder, const std::string& root,
                  std::vector<std::string>& written, std::string& error);

std::vector<std::pair<std::string, Dudi::ParticleDescription>> ParticleInventory();

// UTF-8 text to UTF-16 little-endian with a byte-order mark, lines ending in CR LF.
// False when the text is not valid UTF-8.
bool Utf8ToUtf16File(const std::string& text, std::string& bytes);

} // namespace datagen
