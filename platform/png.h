#pragma once
// Images to and from PNG files.
#include <filesystem>
#include <string>

#include "platform/texture.h"

namespace mb {

// False with the reason (an empty image, a folder that cannot be written).
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);

}  // namespace mb
