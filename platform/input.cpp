#include "platform/input.h"

#include <cctype>

namespace mb {

std::string Input::normalise(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char ch : name) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return out;
}

bool Input::getKey(std::string_view name) const { return held_.count(normalise(name)) > 0; }
bool Input::getKeyDown(std::string_view name) const { return down_.count(normalise(name)) > 0; }
bool Input::getKeyUp(std::string_view name) const { return up_.count(normalise(name)) > 0; }

void Input::keyPressed(std::string_view name) {
  std::string key = normalise(name);
  if (held_.insert(key).second) down_.insert(key);
}

void Input::keyReleased(std::string_view name) {
  std::string key = normalise(name);
  if (held_.erase(key) > 0) up_.insert(key);
}

void Input::keyTapped(std::string_view name) {
  keyPressed(name);
  releaseAtEnd_.insert(normalise(name));
}

void Input::endFrame() {
  down_.clear();
  up_.clear();
  for (const std::string& key : releaseAtEnd_) keyReleased(key);
  releaseAtEnd_.clear();
}

}  // namespace mb
