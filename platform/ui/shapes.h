#pragma once
// The generated sprite shapes, anti-aliased from signed distances.
#include "platform/texture.h"

namespace mb::ui_detail {

Image whiteSquare(int size);
Image roundedPanel(int size, float radius);
Image circle(int diameter);
Image star(int diameter);
Image capsule(int width, int height);
Image coin(int diameter);

}  // namespace mb::ui_detail
