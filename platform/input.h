#pragma once
// Keys, by name ("escape", "space", "a", "f11", ...). The window layer and the script
// runner feed presses; game code asks during the frame.
#include <set>
#include <string>
#include <string_view>

namespace mb {

class Input {
 public:
  // Held keys and the presses / releases of this frame.
  bool getKey(std::string_view name) const;
  bool getKeyDown(std::string_view name) const;
  bool getKeyUp(std::string_view name) const;

  void keyPressed(std::string_view name);
  void keyReleased(std::string_view name);
  // A press and release within one frame (scripts, synthetic taps).
  void keyTapped(std::string_view name);

  // Clears the per-frame presses; the engine calls it after each frame.
  void endFrame();

  static std::string normalise(std::string_view name);

 private:
  std::set<std::string, std::less<>> held_, down_, up_, releaseAtEnd_;
};

}  // namespace mb
