// PNG files of RGBA8 images: screenshots out, and reading them back (tests check what was written).
#pragma once

#include <optional>
#include <string>

#include "engine/render/image.h"

namespace Kestrune::Player {

// Writes the image as a PNG; false (with an error line naming the path) when it cannot.
bool WritePng(const std::string& path, const Engine::Image& image);
// Reads a PNG as RGBA8, or nullopt when the file is missing or not a PNG.
std::optional<Engine::Image> ReadPng(const std::string& path);

}  // namespace Kestrune::Player
