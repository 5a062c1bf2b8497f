#pragma once
// Where the window was and how big, kept between runs in a small file of the data folder
// ("window.json"), apart from the window system: reading it back against today's displays,
// and writing it. Only shown windows keep one; offscreen and headless runs never touch it.
#include <optional>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace mb {

class DataFiles;

struct WindowGeometry {
  glm::ivec2 size{540, 960};           // window units, of the window when it is not fullscreen
  std::optional<glm::ivec2> position;  // its top-left on the desktop; none: centred
  bool fullscreen = false;             // desktop fullscreen
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// One display's usable area on the desktop, in window units.
struct DisplayArea {
  glm::ivec2 origin{0};
  glm::ivec2 size{0};
};

inline constexpr std::string_view kWindowGeometryFile = "window.json";
// Smaller than this the menu's buttons overlap; no window is made bigger than the largest
// display (or than this, with no display known).
inline constexpr glm::ivec2 kMinWindowSize{240, 320};
inline constexpr glm::ivec2 kMaxWindowSize{16384, 16384};

// Makes `g` fit today's displays: a size out of bounds is clamped, a position that leaves the
// window's top strip (where it is taken to move it) on no display is dropped. Each change is
// one log line.
WindowGeometry fitToDisplays(WindowGeometry g, std::span<const DisplayArea> displays);

// The saved geometry fitted to `displays`; nullopt, with one log line, when there is none: a
// missing file, or one that does not read (kept aside under another name).
std::optional<WindowGeometry> loadWindowGeometry(const DataFiles& files,
                                                 std::span<const DisplayArea> displays);
// False (logged) when the file cannot be written.
bool saveWindowGeometry(DataFiles& files, const WindowGeometry& g);

}  // namespace mb
