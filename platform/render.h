#pragma once
// What the game draws with: cameras, a directional light, the scene's ambient light and
// fog, mesh renderers with material slots, and the renderer that turns a scene into a
// frame (OpenGL in a window or offscreen, nothing at all when headless).
//
// Axes follow Transform (left-handed): a camera looks along its +z, +y is up and +x is
// right on the screen. Screen points are pixels with the origin at the top-left.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/scene.h"
#include "platform/texture.h"

namespace mb {

struct UiDrawList;

class Camera final : public Component {
 public:
  enum class ClearFlags { Color, DepthOnly, Nothing };
  Camera();
  ~Camera() override;

  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  // What shows where nothing is drawn; the fog colour replaces it while fog is on.
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
  ClearFlags clearFlags = ClearFlags::Color;
  // Cameras draw in rising depth order (after every camera that has a target texture).
  float depth = 0.f;
  // Draws into this render target (see Texture::renderTarget) instead of the screen.
  std::shared_ptr<Texture> targetTexture;

  // The first active, enabled camera that draws to the screen (else the first with a
  // target), or null.
  static Camera* main();

  // The size of what it draws into: its target, else the screen.
  glm::ivec2 pixelSize() const;
  float aspect() const;
  glm::mat4 viewMatrix() const;        // world to camera: camera space has +z forward
  glm::mat4 projectionMatrix() const;  // camera to clip space, depth -1 .. 1 as OpenGL has it
  glm::mat4 projectionMatrix(float aspect) const;
  // From the camera's position through the pixel.
  Ray screenPointToRay(glm::vec2 pixels) const;
  // x, y in pixels (origin top-left), z the distance in front of the camera along forward.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
};

// A directional light shining along its transform's forward.
class Light final : public Component {
 public:
  glm::vec3 color{1.f, 0.96f, 0.9f};
  float intensity = 1.f;
  // The first active, enabled light, or null.
  static Light* main();
};

// Scene-wide look: ambient light and linear fog by distance from the camera.
struct RenderSettings {
  glm::vec3 ambientLight{0.4f, 0.4f, 0.45f};
  bool fog = false;
  glm::vec3 fogColor{0.72f, 0.78f, 0.85f};
  float fogStartDistance = 0.f;
  float fogEndDistance = 300.f;

  // The settings every renderer uses; reset() puts the defaults back.
  static RenderSettings& current();
  static void reset();
};

// Draws a mesh with one material per sub-mesh. A slot past the materials given uses the
// last one (the default material when there are none).
class MeshRenderer final : public Component {
 protected:
  // Drawn or simulated by the engine, never called by the frame.
  bool takesFrameCalls() const override { return false; }

 public:
  void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  void setMaterial(std::shared_ptr<Material> material) { setMaterials({std::move(material)}); }
  void setMaterial(int slot, std::shared_ptr<Material> material);
  void setMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  const std::shared_ptr<Material>& material(int slot = 0) const;

  // Multiplies the slot's material colour for this renderer only: no new material, no
  // upload, and the renderer stays in the same batch as every other user of the material.
  void setTint(int slot, glm::vec4 tint);
  void setTint(glm::vec4 tint);  // every slot (replaces the per-slot tints)
  glm::vec4 tint(int slot) const;
  void clearTint() {
    tints_.clear();
    allTint_ = glm::vec4(1.f);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<glm::vec4> tints_;  // per slot; slots past the end use allTint_
  glm::vec4 allTint_{1.f};
};

// What the last frame cost the GPU side: every draw call and triangle submitted, scene,
// effects and interface together (all zero when nothing renders).
struct FrameStats {
  int drawCalls = 0;       // scene batches, effect commands and interface commands
  int sceneDrawCalls = 0;  // of drawCalls, the scene's: mesh batches and skins, every camera
  int instances = 0;       // scene instances
  int64_t triangles = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws every camera's view of the scene into a frame of `size` pixels, then the
  // interface's triangles over it (when given).
  virtual void render(SceneManager& scenes, glm::ivec2 size, const UiDrawList* ui) = 0;
  virtual FrameStats lastFrameStats() const = 0;
  // The last frame's pixels, rows top to bottom; false with the reason when there is none.
  virtual bool readFrame(Image& out, std::string& error) = 0;
  // The last frame as a PNG file.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);
};

// Draws nothing and costs nothing (headless runs); `why` is what readFrame answers.
std::unique_ptr<Renderer> createNullRenderer(
    std::string why = "nothing is rendered in a headless run (use --offscreen to render without a window)");
// Needs the window's OpenGL context current. Null (logged) when the GPU side cannot be set up.
std::unique_ptr<Renderer> createGlRenderer();

// Makes the engine's pointer rays come from the main camera (straight down when there is none).
void installCameraRays(Engine& engine);

}  // namespace mb
