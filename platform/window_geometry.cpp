/*
 * Carries the window's size, place and fullscreen state to and from a small JSON record. Saving
 * writes the values as they are; loading is where they are checked, because the displays may have
 * changed in between. The fitting settles the size first, since the position test depends on it.
 */
#include "platform/window_geometry.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"

namespace mb {

namespace {

// The file's record: the position's two numbers count only with `placed`.
struct WindowRecord {
  int width = 0;
  int height = 0;
  bool placed = false;
  int x = 0;
  int y = 0;
  bool fullscreen = false;
};
MB_JSON_RECORD(WindowRecord, width, height, placed, x, y, fullscreen)

// The strip along the window's top that must stay on a display, so the player can still grab it.
constexpr int kGrabHeight = 32;
constexpr int kGrabWidth = 64;

// Intersects the window's top strip with one display. With a 540-wide window on a display starting
// at x 0, a position of -476 leaves 64 units visible and passes, while -500 leaves 40 and fails.
// Half the strip's height, 16 units, is enough vertically. Without overlap the differences turn
// negative and fail.
bool grabbable(glm::ivec2 position, glm::ivec2 size, const DisplayArea& d) {
  const glm::ivec2 lo = glm::max(position, d.origin);
  const glm::ivec2 hi = glm::min(position + glm::ivec2(size.x, kGrabHeight), d.origin + d.size);
  return hi.x - lo.x >= std::min(kGrabWidth, size.x) && hi.y - lo.y >= std::min(kGrabHeight / 2, size.y);
}

}  // namespace

WindowGeometry fitToDisplays(WindowGeometry g, std::span<const DisplayArea> displays) {
  glm::ivec2 largest(0);
  for (const DisplayArea& d : displays) largest = glm::max(largest, d.size);
  // The largest size is taken per axis, so 1920x1080 beside 1080x1920 allows 1920x1920. Raising it
  // to the minimum keeps the clamp's bounds in order: a display 200 wide still gives an upper
  // bound of 240.
  const glm::ivec2 most =
      displays.empty() ? kMaxWindowSize : glm::max(glm::min(largest, kMaxWindowSize), kMinWindowSize);
  const glm::ivec2 size = glm::clamp(g.size, kMinWindowSize, most);
  if (size != g.size) {
    log::warnf("The saved window size {}x{} is out of bounds; using {}x{}", g.size.x, g.size.y, size.x,
               size.y);
    g.size = size;
  }
  // The check for no displays matters: none_of is true for an empty range and would drop every
  // position.
  if (g.position && !displays.empty() &&
      std::none_of(displays.begin(), displays.end(),
                   [&](const DisplayArea& d) { return grabbable(*g.position, g.size, d); })) {
    log::warnf("The saved window position {},{} is off every display; the window opens centred",
               g.position->x, g.position->y);
    g.position.reset();
  }
  return g;
}

std::optional<WindowGeometry> loadWindowGeometry(const DataFiles& files,
                                                 std::span<const DisplayArea> displays) {
  WindowRecord r;
  if (!files.exists(kWindowGeometryFile)) {
    log::infof("No saved window geometry ({}): the window opens at its default size", kWindowGeometryFile);
    return std::nullopt;
  }
  if (!readJsonFile(files, kWindowGeometryFile, r)) return std::nullopt;  // logged and kept aside
  WindowGeometry g;
  g.size = {r.width, r.height};
  // A record without `placed` leaves the position empty, which means centred; its zeros must not
  // be read as the desktop's corner.
  if (r.placed) g.position = glm::ivec2(r.x, r.y);
  g.fullscreen = r.fullscreen;
  return fitToDisplays(g, displays);
}

bool saveWindowGeometry(DataFiles& files, const WindowGeometry& g) {
  WindowRecord r;
  r.width = g.size.x;
  r.height = g.size.y;
  r.placed = g.position.has_value();
  if (g.position) {
    r.x = g.position->x;
    r.y = g.position->y;
  }
  r.fullscreen = g.fullscreen;
  if (writeJsonFile(files, kWindowGeometryFile, r)) return true;
  log::warnf("Cannot write the window geometry to {}", kWindowGeometryFile);
  return false;
}

}  // namespace mb
