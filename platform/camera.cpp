/*
 * Finds the camera in use and converts between world space and screen pixels. Cameras list
 * themselves when constructed and leave the list when destroyed, and the main camera is looked up
 * there on demand. Matrices and rays share the same pixel size, aspect and field of view, so the
 * two directions of conversion agree.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/render.h"

namespace mb {

namespace {
// Every camera alive, in the order they were made: looking one up must not walk the whole
// scene, which may hold thousands of components.
std::vector<Camera*>& liveCameras() {
  // Built on first use, so it exists before the first camera adds itself.
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { liveCameras().push_back(this); }

Camera::~Camera() {
  auto& cameras = liveCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  const Engine& running = Engine::get();
  Camera* withTarget = nullptr;
  for (Camera* c : liveCameras()) {
    if (&c->engine() != &running || !c->enabled() || c->destroyPending() ||
        !c->gameObject().activeInHierarchy())
      continue;
    // The first usable camera that draws to the screen wins; one with a target texture is only the
    // fallback.
    if (!c->targetTexture) return c;
    if (!withTarget) withTarget = c;
  }
  return withTarget;
}

glm::ivec2 Camera::pixelSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  return engine().screen().size();
}

float Camera::aspect() const {
  const glm::ivec2 s = glm::max(pixelSize(), glm::ivec2(1));
  return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::mat4 Camera::viewMatrix() const {
  // The camera's pose without scale; camera space then has +z forward, +y up, +x right.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

glm::mat4 Camera::projectionMatrix(float aspect) const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, since equal planes would divide by zero in the projection.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-6f), nearPlane, farPlane);
}

Ray Camera::screenPointToRay(glm::vec2 pixels) const {
  const glm::vec2 size = glm::max(glm::vec2(pixelSize()), glm::vec2(1.f));
  // Pixel y grows downward and ndc y upward, hence the flip. On 800x600, pixel (0, 0) becomes (-1,
  // 1) and (400, 300) becomes (0, 0), straight ahead.
  const glm::vec2 ndc(pixels.x / size.x * 2.f - 1.f, 1.f - pixels.y / size.y * 2.f);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1.f);
  Ray ray;
  ray.origin = transform().position();
  ray.direction = glm::normalize(transform().rotation() * local);
  return ray;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.f);
  const glm::vec4 clip = projectionMatrix() * view;
  const glm::vec2 size(pixelSize());
  // A point level with the camera has w near 0 and no place on screen, so the middle is returned
  // instead of dividing.
  if (std::abs(clip.w) < 1e-9f) return {size * 0.5f, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x + 1.f) * 0.5f * size.x, (1.f - ndc.y) * 0.5f * size.y, view.z};
}

void installCameraRays(Engine& engine) {
  engine.input().setRayProvider([](glm::vec2 p) {
    if (Camera* c = Camera::main()) return c->screenPointToRay(p);
    // Without a camera, the pixel position is used as world x and z, looking straight down from
    // height 100.
    Ray down;
    down.origin = {p.x, 100.f, p.y};
    down.direction = {0.f, -1.f, 0.f};
    return down;
  });
}

}  // namespace mb
