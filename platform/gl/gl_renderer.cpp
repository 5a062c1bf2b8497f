// The OpenGL renderer: every camera's view of the scene, batched and instanced, into a
// frame buffer of its own (so a screenshot can always read the last frame back), then the
// interface over it, then a copy to the window.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/effects.h"
#include "platform/gl/effect_pass.h"
#include "platform/gl/gpu_resources.h"
#include "platform/gl/program.h"
#include "platform/gl/shaders.h"
#include "platform/gl/skin_pass.h"
#include "platform/gl/ui_pass.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/ui_draw.h"

namespace mb {

namespace {

// The scene program's own uniforms; its light and fog are gl::SceneLightingUniforms.
struct SceneUniforms {
  // init() fills this by position, so the order here must match the order of the lookups there.
  GLint uvTransform, flipV, texture, color, unlit, alphaCutoff;
};

// The frame everything is drawn into before it goes to the window.
struct FrameTarget {
  // Zero means "not made". ensureFrame() takes a non-zero framebuffer as proof that all three
  // objects exist at `size`.
  GLuint framebuffer = 0, color = 0, depth = 0;
  glm::ivec2 size{0};
};

// Holds the GL objects and the per-frame working lists. render() gathers cameras, mesh renderers
// and a light, drawCamera() turns each camera's view into batches and effects, and drawBatch()
// issues the instanced calls for one batch. The lists are members so that their memory can be
// reused, but the pointers in them are meant for the current frame only. A GL context must be
// current for init(), for drawing and for destruction.
class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override {
    freeFrame();
    if (program_) glDeleteProgram(program_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  }

  // Stops at the first part that fails. The object is then only fit to be destroyed, which is what
  // createGlRenderer() does with it.
  bool init() {
    program_ = gl::buildProgram("scene", gl::kSceneVertexShader, gl::kSceneFragmentShader);
    if (!program_ || !ui_.init() || !effects_.init() || !skins_.init() || !resources_.init()) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    u_ = {at("u_uvTransform"), at("u_flipV"), at("u_texture"),
          at("u_color"),       at("u_unlit"), at("u_alphaCutoff")};
    lighting_.find(program_);
    glGenBuffers(1, &instanceBuffer_);
    return true;
  }

  // The order matters: renderers_ is filled before the shown textures are collected from it, and
  // those are known before any camera decides whether to film. The interface comes after the
  // cameras, so it lies over the scene.
  void render(SceneManager& scenes, glm::ivec2 size, const UiDrawList* ui) override {
    // A minimised window may report 0 x 0, and a frame buffer needs at least one pixel each way.
    size = glm::max(size, glm::ivec2(1));
    // Reset before anything can fail, so a frame that is not drawn reports zeros and not the
    // previous counts.
    stats_ = {};
    if (!ensureFrame(size)) return;

    std::vector<Camera*> cameras;
    for (Camera* c : scenes.findObjectsOfType<Camera>())
      if (c->enabled()) cameras.push_back(c);
    // Cameras that draw into textures go first, so the screen's cameras can show them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
      // Depth only orders cameras of the same kind: one filming into a texture at depth 5 still
      // goes before a screen camera at depth -1. Equal depths keep the order in which they were
      // found.
      if (bool(a->targetTexture) != bool(b->targetTexture)) return bool(a->targetTexture);
      return a->depth < b->depth;
    });
    renderers_.clear();
    for (MeshRenderer* r : scenes.findObjectsOfType<MeshRenderer>())
      if (r->enabled() && r->mesh()) renderers_.push_back(r);
    // The scene is lit by the first enabled light found. With none, the pointer stays null and
    // drawCamera() falls back to a black light, leaving the ambient colour.
    const Light* light = nullptr;
    for (const Light* l : scenes.findObjectsOfType<Light>())
      if (l->enabled()) {
        light = l;
        break;
      }

    const RenderSettings& settings = RenderSettings::current();
    collectShownTextures(scenes, ui);
    bool screenCleared = false;
    for (const Camera* camera : cameras) {
      if (camera->targetTexture) {
        // A picture nothing shows this frame is not filmed: whatever shows it later films
        // it that frame first (these cameras go before the screen's).
        if (!shownTextures_.count(camera->targetTexture.get())) continue;
        // The view takes its size, and so its aspect ratio, from the target texture and not from
        // the window.
        const gl::GpuTexture& target = resources_.renderTarget(*camera->targetTexture);
        drawCamera(scenes, *camera, target.framebuffer, target.size, light, settings);
      } else {
        drawCamera(scenes, *camera, frame_.framebuffer, size, light, settings);
        screenCleared = true;
      }
    }
    // The last camera may have left a texture's framebuffer bound, or there may have been no
    // camera at all.
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
    glViewport(0, 0, size.x, size.y);
    // With no screen camera, the buffer would still hold the previous frame beneath the interface.
    if (!screenCleared) {
      const glm::vec3 c = settings.fog ? settings.fogColor : glm::vec3(0.f);
      glClearColor(c.r, c.g, c.b, 1.f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (ui) ui_.draw(*ui, size, resources_, stats_);

    // To the window (the default framebuffer), which may be a different size during a resize.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are equal, so pixels are copied one to one without
    // scaling.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resources_.endFrame();
    hasFrame_ = true;
    reportGlErrorOnce();
  }

  FrameStats lastFrameStats() const override { return stats_; }

  // Reads the renderer's own frame buffer and not the window, whose contents are undefined after a
  // swap.
  bool readFrame(Image& out, std::string& error) override {
    if (!hasFrame_) {
      error = "no frame has been rendered yet";
      return false;
    }
    const glm::ivec2 size = frame_.size;
    std::vector<uint8_t> rows(static_cast<size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
    glFinish();
    // No padding between rows, so each one is exactly `stride` bytes long, as the copy below
    // expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom to top; an Image's top to bottom.
    out.width = size.x;
    out.height = size.y;
    out.rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(size.x) * 4;
    // With a height of 3, image rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < size.y; ++y)
      std::memcpy(out.rgba.data() + static_cast<size_t>(y) * stride,
                  rows.data() + static_cast<size_t>(size.y - 1 - y) * stride, stride);
    return true;
  }

 private:
  // Keeps the buffers while the size stays the same and rebuilds all of them when it changes.
  // After a failure the framebuffer is 0 again, so the next frame makes a new attempt.
  bool ensureFrame(glm::ivec2 size) {
    if (frame_.framebuffer && frame_.size == size) return true;
    freeFrame();
    // Set after freeFrame(), which resets the whole struct, the size included.
    frame_.size = size;
    glGenRenderbuffers(1, &frame_.color);
    glBindRenderbuffer(GL_RENDERBUFFER, frame_.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &frame_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, frame_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &frame_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frame_.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frame_.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::errorf("Cannot make a {}x{} frame buffer on this GPU; nothing is drawn", size.x, size.y);
      freeFrame();
      return false;
    }
    return true;
  }

  // Can be called at any time, also on a half-built frame: handles that are 0 are skipped, and the
  // reset keeps them from being deleted twice.
  void freeFrame() {
    if (frame_.framebuffer) glDeleteFramebuffers(1, &frame_.framebuffer);
    if (frame_.color) glDeleteRenderbuffers(1, &frame_.color);
    if (frame_.depth) glDeleteRenderbuffers(1, &frame_.depth);
    frame_ = {};
  }

  // Every texture the frame may show: the materials of what draws, the interface's commands
  // and the effects' looks.
  void collectShownTextures(SceneManager& scenes, const UiDrawList* ui) {
    shownTextures_.clear();
    for (const MeshRenderer* r : renderers_) {
      // A switched-off object shows nothing, so its texture alone is no reason to run a camera.
      if (!r->isActiveAndEnabled()) continue;
      for (const auto& m : r->materials())
        if (m && m->texture) shownTextures_.insert(m->texture.get());
    }
    if (ui)
      for (const UiDrawCommand& c : ui->commands)
        if (c.texture) shownTextures_.insert(c.texture);
    // Effects are added without asking whether they are active; at worst a camera films one
    // picture too many. Null textures may get in as well, which does no harm because the set is
    // only searched for a camera's existing target.
    for (const ParticleSystem* p : scenes.findObjectsOfType<ParticleSystem>())
      shownTextures_.insert(p->look.texture.get());
    for (const LineRenderer* l : scenes.findObjectsOfType<LineRenderer>())
      shownTextures_.insert(l->look.texture.get());
    for (const TrailRenderer* t : scenes.findObjectsOfType<TrailRenderer>())
      shownTextures_.insert(t->look.texture.get());
    for (const SpriteRenderer* sp : scenes.findObjectsOfType<SpriteRenderer>())
      shownTextures_.insert(sp->texture.get());
  }

  void drawCamera(SceneManager& scenes, const Camera& camera, GLuint framebuffer, glm::ivec2 size,
                  const Light* light, const RenderSettings& settings) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    // Needed before the clear, since glClear leaves the depth buffer alone while depth writes are
    // off.
    glDepthMask(GL_TRUE);
    // With any other flag nothing is cleared, and the camera draws over what the framebuffer
    // already holds.
    if (camera.clearFlags == Camera::ClearFlags::Color) {
      // The fog colours the sky of what the screen shows; a camera filming into a texture
      // (a preview, an impostor) keeps its own background, transparent ones included.
      const bool fogSky = settings.fog && !camera.targetTexture;
      const glm::vec4 c = fogSky ? glm::vec4(settings.fogColor, 1.f) : camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::DepthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }

    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    // Nothing outside this camera's view volume costs a draw call (the impostor studio's
    // camera sees a thin slice of the world, the fight camera never sees the studio).
    queue_.build(renderers_, eye, forward, camera.targetTexture.get(), &viewProjection);
    effectList_.clear();
    buildEffectGeometry(scenes, camera, effectList_);
    // Without meshes there are no instances to upload and no scene state to set, but effects may
    // still be in view. draw() returns by itself when the list is empty.
    if (queue_.batches().empty() && queue_.skinBatches().empty()) {
      effects_.draw(effectList_, viewProjection, eye, settings, resources_, stats_);
      return;
    }
    // One upload serves the whole camera. It has to follow build(), which decides the instances
    // and their order, and precede the batches, which refer to ranges in it.
    uploadInstances();

    gl::SceneLighting lighting;
    lighting.viewProjection = viewProjection;
    lighting.lightDirection = light ? light->transform().forward() : glm::vec3(0, -1, 0);
    lighting.lightColor = light ? light->color * light->intensity : glm::vec3(0.f);
    lighting.ambient = settings.ambientLight;
    lighting.cameraPosition = eye;
    lighting.fog = {settings.fog ? 1.f : 0.f, settings.fogStartDistance, settings.fogEndDistance};
    lighting.fogColor = settings.fogColor;

    // Faces wind clockwise on screen when seen from outside (left-handed axes).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // The rigs' figures, opaque, before the other opaque batches.
    skins_.draw(queue_, lighting, stats_);

    // Comes after the skin pass so that this program is the one in use; glUniform calls act on the
    // current program.
    glUseProgram(program_);
    glUniform1i(u_.texture, 0);
    lighting_.set(lighting);
    glActiveTexture(GL_TEXTURE0);

    const auto& batches = queue_.batches();
    for (size_t i = 0; i < batches.size(); ++i) {
      // Batches are ordered opaque first. With 5 batches and an opaqueCount of 3, numbers 0 to 2
      // write depth and the switch happens once, at number 3. Transparent surfaces test against
      // that depth but do not write their own, so they cannot cut away others drawn later.
      if (i == queue_.opaqueCount()) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // The separate alpha factors keep coverage right in a texture with a transparent
        // background, which is later blended itself.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      drawBatch(batches[i]);
    }
    // A bound vertex array records element buffer changes, so a mesh's array must not stay bound
    // while other geometry is uploaded.
    glBindVertexArray(0);
    effects_.draw(effectList_, viewProjection, eye, settings, resources_, stats_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
  }

  // Copies the queue's instances into the layout the vertex attributes read, adding a normal
  // matrix worked out on the CPU once per instance and not once per vertex.
  void uploadInstances() {
    const auto& src = queue_.instances();
    packed_.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
      // Normals need the inverse transpose to stay perpendicular under uneven scaling: a scale of
      // (2, 1, 1) gives (0.5, 1, 1) for normals.
      const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(src[i].model));
      std::memcpy(packed_[i].model, glm::value_ptr(src[i].model), sizeof(packed_[i].model));
      std::memcpy(packed_[i].normalMatrix, glm::value_ptr(normalMatrix), sizeof(packed_[i].normalMatrix));
      std::memcpy(packed_[i].tint, glm::value_ptr(src[i].tint), sizeof(packed_[i].tint));
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Gives the buffer new storage each time, so draws already issued for an earlier camera keep
    // the data they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed_.size() * sizeof(gl::GpuInstance)),
                 packed_.data(), GL_STREAM_DRAW);
  }

  // Expects the scene program in use, texture unit 0 active and this camera's instances uploaded;
  // drawCamera() arranges all three.
  void drawBatch(const DrawBatch& batch) {
    const Material& material = *batch.material;
    const SubMesh& sub = batch.mesh->subMeshes()[static_cast<size_t>(batch.subMesh)];
    glUniform4fv(u_.color, 1, glm::value_ptr(material.color));
    glUniform4f(u_.uvTransform, material.textureOffset.x, material.textureOffset.y, material.textureScale.x,
                material.textureScale.y);
    glUniform1f(u_.unlit, material.unlit ? 1.f : 0.f);
    // The cutoff applies to opaque materials only; transparent ones pass 0 and rely on blending
    // for their faint pixels.
    glUniform1f(u_.alphaCutoff, material.transparent ? 0.f : material.alphaCutoff);
    // A filmed texture has GL's bottom-to-top rows, the same difference that readFrame() evens out
    // by copying.
    glUniform1f(u_.flipV, material.texture && material.texture->isRenderTarget() ? 1.f : 0.f);
    glBindTexture(GL_TEXTURE_2D, resources_.texture(material.texture.get()));

    const gl::GpuMesh& mesh = resources_.mesh(*batch.mesh, instanceBuffer_);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The batch's start is built into the attribute offsets: with firstInstance = 10 the pointers
    // begin ten GpuInstances into the buffer, and the draw call itself counts from 0. They must
    // therefore be set again for each batch, even when the mesh is the same.
    const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(gl::GpuInstance);
    constexpr GLsizei stride = sizeof(gl::GpuInstance);
    // An attribute holds at most four floats, so the matrices are split by column: the model
    // matrix takes locations 3 to 6, the normal matrix 7 to 9, and the tint 10. Each pointer
    // refers to the buffer bound to GL_ARRAY_BUFFER at the time of the call.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(
          3 + c, 4, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<void*>(base + offsetof(gl::GpuInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(
          7 + c, 3, GL_FLOAT, GL_FALSE, stride,
          reinterpret_cast<void*>(base + offsetof(gl::GpuInstance, normalMatrix) + c * 3 * sizeof(float)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(gl::GpuInstance, tint)));
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(batch.instanceCount));
    ++stats_.drawCalls;
    ++stats_.sceneDrawCalls;
    stats_.instances += static_cast<int>(batch.instanceCount);
    // A submesh of 36 indices drawn 100 times counts as 12 * 100 = 1200 triangles. The cast comes
    // first so that the product is formed in 64 bits.
    stats_.triangles += static_cast<int64_t>(sub.indexCount / 3) * batch.instanceCount;
  }

  // A lasting error would otherwise fill the log with a line per frame. Once one has been
  // reported, glGetError is no longer asked.
  void reportGlErrorOnce() {
    if (glErrorReported_) return;
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      log::errorf("OpenGL reported error 0x{:04x} while drawing a frame", e);
      glErrorReported_ = true;
    }
  }

  GLuint program_ = 0;
  SceneUniforms u_{};
  gl::SceneLightingUniforms lighting_;
  // Shared by all meshes and refilled for every camera that has batches to draw.
  GLuint instanceBuffer_ = 0;
  gl::GpuResources resources_;
  gl::UiPass ui_;
  gl::EffectPass effects_;
  gl::SkinPass skins_;
  EffectDrawList effectList_;
  FrameTarget frame_;
  RenderQueue queue_;
  std::vector<MeshRenderer*> renderers_;
  // Compared by address only; the textures are owned elsewhere.
  std::unordered_set<const Texture*> shownTextures_;
  std::vector<gl::GpuInstance> packed_;
  FrameStats stats_;
  // Stays false until the first frame is complete, so readFrame() can refuse with a reason before
  // that.
  bool hasFrame_ = false;
  bool glErrorReported_ = false;
};

}  // namespace

// Needs a current GL context. Returns null when any part fails to start, and the half-built
// renderer is destroyed on the way out.
std::unique_ptr<Renderer> createGlRenderer() {
  auto renderer = std::make_unique<GlRenderer>();
  // A failure has been logged where it happened.
  return renderer->init() ? std::move(renderer) : nullptr;
}

}  // namespace mb
