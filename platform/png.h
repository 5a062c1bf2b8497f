#pragma once
// Images to and from PNG files.
#include <filesystem>
#include <string>

#include "platform/texture.h"

namespace mb {

// False with the reason (an empty image, a folder that cannot be written).
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);

// The file's pixels as RGBA, whatever its PNG colour type; false with the reason (a missing
// file, not a PNG) and `out` untouched.
bool readPng(const std::filesystem::path& file, Image& out, std::string& error);

}  // namespace mb
