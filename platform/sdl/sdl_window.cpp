// The window on SDL2 with an OpenGL 3.3 core context through libepoxy.
#include <epoxy/gl.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/png.h"
#include "platform/window.h"
#include "platform/window_events.h"
#include "platform/window_geometry.h"

namespace mb {

namespace {

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override {
    if (window_) keepGeometry();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends (with the GL library loaded above).
  }

  bool open(const WindowConfig& config, std::string& error) {
    offscreen_ = config.offscreen;
    if (offscreen_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // One finger: a touch must not also arrive as a mouse press, nor the mouse as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL's video: ") + SDL_GetError();
      return false;
    }
    // SDL unloads the GL library with the last GL window; one load of our own keeps the
    // driver in memory until the process ends, so the leak checker can still name it.
    static const bool glLibraryKept = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLibraryKept) {
      error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const WindowGeometry start = startGeometry(config);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (start.fullscreen && !offscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const glm::ivec2 size = glm::max(start.size, glm::ivec2(1));
    const int x = start.position ? start.position->x : SDL_WINDOWPOS_CENTERED;
    const int y = start.position ? start.position->y : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, size.x, size.y, flags);
    if (!window_) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }
    if (!offscreen_ && !config.icon.empty()) setIcon(config.icon);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    windowed_ = start;
    windowed_.fullscreen = fullscreen();
    if (!windowed_.fullscreen) noteGeometry();
    dirty_ = false;
    if (epoxy_gl_version() < 33) {
      error = "the OpenGL context is version " + std::to_string(epoxy_gl_version()) + ", 3.3 is needed";
      return false;
    }
    if (config.vsync && !offscreen_ && SDL_GL_SetSwapInterval(1) != 0)
      log::infof("No vsync on this display: {}", SDL_GetError());
    log::infof("Window {}x{} ({} pixels {}x{}), {}, OpenGL {} on {}", size.x, size.y,
               offscreen_ ? "offscreen" : "shown", drawableSize().x, drawableSize().y,
               SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
  }

  glm::ivec2 drawableSize() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
  }
  glm::ivec2 windowSize() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
  }
  void setSize(glm::ivec2 size) override {
    size = glm::clamp(size, kMinWindowSize, kMaxWindowSize);
    SDL_SetWindowSize(window_, size.x, size.y);  // out of fullscreen, the size it comes back to
    if (fullscreen()) {
      windowed_.size = size;
      changed();
    } else {
      noteGeometry();
    }
  }
  bool offscreen() const override { return offscreen_; }
  bool fullscreen() const override {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  void setFullscreen(bool on) override {
    if (offscreen_) return;
    if (on && !fullscreen()) noteGeometry();  // the size and place to come back to
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      log::warnf("Cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
      return;
    }
    windowed_.fullscreen = on;
    changed();
  }
  void keepGeometry() override {
    if (!files_ || (saved_ && *saved_ == windowed_)) {
      dirty_ = false;
      return;
    }
    if (saveWindowGeometry(*files_, windowed_)) saved_ = windowed_;
    dirty_ = false;
  }
  bool quitRequested() const override { return quit_; }
  void present() override { SDL_GL_SwapWindow(window_); }

  void pollEvents(Engine& engine) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT &&
          (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED))
        noteGeometry();
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      const auto effect =
          router_.route(translate(e), engine.input(), glm::vec2(w, h), glm::vec2(drawableSize()));
      if (effect.quit) quit_ = true;
      if (effect.toggleFullscreen) setFullscreen(!fullscreen());
    }
    engine.screen().setSize(drawableSize());
    if (dirty_ && SDL_GetTicks() - changedAt_ >= kSettleMs) keepGeometry();
  }

 private:
  // A file that cannot be read is one warning: the window keeps the system's picture.
  void setIcon(const std::filesystem::path& file) {
    Image image;
    std::string error;
    if (!readPng(file, image, error)) {
      log::warnf("No window icon: {}", error);
      return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
      log::warnf("No window icon: {}", SDL_GetError());
      return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    log::infof("Window icon {}x{} from {}", image.width, image.height, file.string());
  }

  // A resize or a move is kept once no other has followed for this long (a drag of the
  // window's edge makes dozens).
  static constexpr Uint32 kSettleMs = 500;

  // The saved geometry (shown windows with a folder only), under what the command line gave.
  WindowGeometry startGeometry(const WindowConfig& config) {
    WindowGeometry fallback;
    fallback.size = config.size;
    fallback.fullscreen = config.fullscreen;
    if (!config.geometryFolder || offscreen_) return fallback;
    files_.emplace(*config.geometryFolder);
    std::vector<DisplayArea> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect r{};
      if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({{r.x, r.y}, {r.w, r.h}});
    }
    saved_ = loadWindowGeometry(*files_, displays);  // read back: nothing to write until it changes
    WindowGeometry g = saved_.value_or(fallback);
    if (config.sizeGiven) {
      g.size = config.size;
      g.position.reset();
    }
    if (config.fullscreenGiven) g.fullscreen = true;
    return g;
  }
  // The window's size and place, when it is not fullscreen, as the geometry to keep.
  void noteGeometry() {
    if (!window_ || fullscreen()) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    windowed_.size = {w, h};
    windowed_.position = glm::ivec2(x, y);
    changed();
  }
  void changed() {
    dirty_ = true;
    changedAt_ = SDL_GetTicks();
  }

  static WindowEvent translate(const SDL_Event& e) {
    using Kind = WindowEvent::Kind;
    WindowEvent out;
    switch (e.type) {
      case SDL_QUIT:
        out.kind = Kind::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          out.kind = Kind::FocusLost;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          out.kind = Kind::FocusGained;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
        out.key = SDL_GetKeyName(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
        out.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button;
        out.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
        out.position = {e.button.x, e.button.y};
        break;
      case SDL_MOUSEMOTION:
        out.kind = Kind::MouseMove;
        out.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
        out.position = {e.motion.x, e.motion.y};
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        out.kind = e.type == SDL_FINGERDOWN ? Kind::TouchDown
                   : e.type == SDL_FINGERUP ? Kind::TouchUp
                                            : Kind::TouchMove;
        out.finger = static_cast<int64_t>(e.tfinger.fingerId);
        out.position = {e.tfinger.x, e.tfinger.y};
        break;
      default:
        break;
    }
    return out;
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool offscreen_ = false;
  bool quit_ = false;
  WindowEventRouter router_;
  std::optional<DataFiles> files_;       // where window.json lives; none: nothing is kept
  WindowGeometry windowed_;              // what is kept: the size and place out of fullscreen
  std::optional<WindowGeometry> saved_;  // what the file holds, when known
  bool dirty_ = false;
  Uint32 changedAt_ = 0;
};

}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string& error) {
  auto window = std::make_unique<SdlWindow>();
  if (!window->open(config, error)) {
    log::errorf("No window: {}", error);
    return nullptr;
  }
  return window;
}

}  // namespace mb
