/*
 * Converts between PNG files and tightly packed images of four bytes per pixel. Both directions
 * return false with a reason in error, and a failed read leaves out untouched.
 */
#include "platform/png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

namespace mb {

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
  // The encoder reads width * height * 4 bytes, so the buffer must match exactly: 2 by 3 pixels
  // need 24.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "the image is empty";
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool readPng(const std::filesystem::path& file, Image& out, std::string& error) {
  // stb_image reads other formats too; only a PNG is taken.
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = "cannot read " + file.string();
    return false;
  }
  unsigned char signature[8] = {};
  // A file shorter than eight bytes fails the count and is rejected too.
  const bool isPng =
      std::fread(signature, 1, 8, f) == 8 && std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0;
  std::fclose(f);
  if (!isPng) {
    error = file.string() + " is not a PNG file";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb expand every layout to RGBA, so the copy's size holds whatever channels
  // reports.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error = "cannot decode " + file.string() + ": " + stbi_failure_reason();
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace mb
