#pragma once
// The retained interface: canvases laid out from a 1080×1920 reference resolution, rect
// transforms with anchors and pivots, panel groups, images, texts, buttons, sliders and
// scroll views, hit-tested for the pointer and turned into a UiDrawList for the renderer.
//
//   GameObject* canvas = ui::createCanvas(scenes, "HUD");
//   GameObject* play = ui::create(scenes, "PlayButton", canvas);
//   play->getComponent<RectTransform>()->anchorAt({0.5f, 0.f}).setSize({600, 180}).setPosition({0, 200});
//   play->addComponent<UiImage>()->setSprite("panel");
//   play->addComponent<Button>()->onClick.add([] { ... });
//
// Conventions (those of the common game engines, so authored values carry over):
// anchors and pivots are fractions of the parent's rectangle, (0, 0) its bottom-left and
// (1, 1) its top-right; anchored positions and size deltas are canvas units with y up.
// Screen rectangles, pointer positions and the draw list are window pixels, origin
// top-left, y down. A canvas unit is 1 / 1080 of the screen's width by default (see Canvas).
//
// Draw order is hierarchy order: a parent before its children, later siblings on top;
// canvases by sorting order. An object's Transform local scale scales it and its children
// about its pivot, and its local position x, y adds to the anchored position, so the
// tween factories work on interface objects too.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/text_layout.h"
#include "platform/tween.h"
#include "platform/ui_draw.h"
#include "platform/ui_event.h"

namespace mb {

class Engine;
class Font;
struct AtlasGlyph;
struct Sprite;

namespace ui_detail {
class MeshWriter;
}

// A rectangle in window pixels, origin top-left, y down.
struct UiRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  static UiRect intersect(const UiRect& a, const UiRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Base of the interface's components, so that the layout pass tells an object's parts
// apart with one cast each.
class UiComponent : public Component {
 public:
  enum class Kind { Rect, Canvas, Group, Mask, SafeArea, Graphic, Button, Slider, ScrollView };
  virtual Kind uiKind() const = 0;

 protected:
  UiComponent() { markInterface(); }
  // The layout of this object's canvas has to be worked out again (every setter of a value
  // the layout reads calls this when the value changes).
  void layoutChanged() { gameObject().interfaceChanged(); }
};

// Screen pixels per canvas unit: the width ratio and the height ratio blended in log
// space by `match` (0: width only, 1: height only).
float canvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

// The root of an interface tree; covers the whole screen.
class Canvas : public UiComponent {
 public:
  Kind uiKind() const override { return Kind::Canvas; }
  glm::vec2 referenceResolution{1080.f, 1920.f};
  // 0 (the default) keeps the reference width on screen: a portrait layout never loses
  // its sides, and windows wider or narrower than 9:16 get less or more height. Values
  // towards 1 blend in the height ratio, for layouts that must keep their height.
  float matchWidthOrHeight = 0.f;
  int sortingOrder = 0;  // higher draws on top and is hit first
  // (Plain fields: every layout sorts the canvases afresh and compares the resolution and the
  // match with those it last laid the canvas out with.)

  // From the last layout: pixels per canvas unit and the canvas's size in canvas units.
  float scaleFactor() const { return scale_; }
  glm::vec2 size() const { return size_; }

 protected:
  void Awake() override;

 private:
  friend class CanvasSystem;
  float scale_ = 1.f;
  glm::vec2 size_{1080.f, 1920.f};
  // Something in its tree changed since its last layout (it starts so), and the objects
  // that reported it (instance ids; each one's subtree is to be laid out again), unless there
  // were too many to keep.
  bool layoutDirty_ = true;
  bool manyChanged_ = false;
  std::vector<uint64_t> changed_;
};

class RectTransform : public UiComponent {
 public:
  Kind uiKind() const override { return Kind::Rect; }
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  // The pivot from the anchors' reference point, canvas units.
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  // The size beyond the anchors' span, canvas units.
  glm::vec2 sizeDelta() const { return sizeDelta_; }

  // Both anchors and the pivot at one point of the parent (a fixed-size element).
  RectTransform& anchorAt(glm::vec2 point);
  RectTransform& setAnchors(glm::vec2 min, glm::vec2 max);
  RectTransform& setAnchorMin(glm::vec2 min) { return setAnchors(min, anchorMax_); }
  RectTransform& setAnchorMax(glm::vec2 max) { return setAnchors(anchorMin_, max); }
  RectTransform& setPivot(glm::vec2 p);
  // Fills the parent less the given insets (canvas units).
  RectTransform& stretch(float left = 0.f, float top = 0.f, float right = 0.f, float bottom = 0.f);
  RectTransform& setSize(glm::vec2 size);          // the size delta
  RectTransform& setPosition(glm::vec2 position);  // the anchored position

  // From the last layout pass.
  const UiRect& screenRect() const { return screenRect_; }
  glm::vec2 rectSize() const { return rectSize_; }  // canvas units, before any scaling
  float canvasScale() const { return canvasScale_; }

 private:
  friend class CanvasSystem;
  friend class ScrollView;
  // Stores the five values, telling the layout when any of them changes.
  RectTransform& set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                     glm::vec2 sizeDelta);
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.f};
  glm::vec2 sizeDelta_{100.f};
  UiRect screenRect_;
  glm::vec2 rectSize_{0.f};
  float canvasScale_ = 1.f;
};

// Its object's rectangle is the screen's safe area (anchors and size are ignored).
class SafeArea : public UiComponent {
 public:
  Kind uiKind() const override { return Kind::SafeArea; }
};

// A panel group: its alpha multiplies its children's; `interactable` false disables the
// buttons and sliders below it; `blocksRaycasts` false makes everything below it
// transparent to the pointer (a tap goes to what lies beneath, or to the game view).
class CanvasGroup : public UiComponent, public AlphaTweenable {
 public:
  Kind uiKind() const override { return Kind::Group; }
  float alpha() const { return alpha_; }
  bool interactable() const { return interactable_; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setAlpha(float a);
  void setInteractable(bool on);
  void setBlocksRaycasts(bool on);

  float tweenAlpha() const override { return alpha_; }
  void setTweenAlpha(float a) override { setAlpha(a); }

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// Children of an object with a RectMask (or a ScrollView) are clipped to its rectangle,
// for drawing and for the pointer.
class RectMask : public UiComponent {
 public:
  Kind uiKind() const override { return Kind::Mask; }
};

// Geometry and hit area of an element in the last layout (internal to the canvas system).
struct GraphicContext {
  UiRect rect;                 // window pixels (before the draw transform)
  float canvasScale = 1.f;     // window pixels per canvas unit
  glm::vec2 objectScale{1.f};  // the Transform scales from the canvas down to here
  glm::vec2 pixelScale() const { return objectScale * canvasScale; }
  glm::vec4 tint{1.f};         // multiplies the colour: pressed looks and group alpha
};

// Something drawn: an image or a text.
class Graphic : public UiComponent, public ColorTweenable, public AlphaTweenable {
 public:
  Kind uiKind() const override { return Kind::Graphic; }
  glm::vec4 color{1.f};
  // Whether it catches the pointer.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on);

  glm::vec4 tweenColor() const override { return color; }
  void setTweenColor(const glm::vec4& rgba) override { color = rgba; }
  float tweenAlpha() const override { return color.a; }
  void setTweenAlpha(float a) override { color.a = a; }

 protected:
  friend class CanvasSystem;
  virtual void populate(ui_detail::MeshWriter& out, const GraphicContext& context) = 0;
  bool raycastTarget_ = true;
};

// An image (named so beside the pixel Image of texture.h): a sprite or a plain colour,
// stretched, 9-sliced or partly filled.
class UiImage : public Graphic, public FillTweenable {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Radial360 };

  const Sprite* sprite = nullptr;  // null: a plain rectangle of the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 from the left, 1 from the right. Radial360: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.f;
  bool preserveAspect = false;  // Simple and Filled: fit the sprite's aspect in the rect
  float sliceScale = 1.f;       // Sliced: canvas units per sprite pixel of the borders

  // A sprite of the interface atlas by name (logged, white square, when there is none);
  // a sliced sprite makes the image Sliced.
  UiImage& setSprite(std::string_view name);
  UiImage& setSprite(const Sprite* s);

  float tweenFill() const override { return fillAmount; }
  void setTweenFill(float amount) override { fillAmount = amount; }

 protected:
  void populate(ui_detail::MeshWriter& out, const GraphicContext& context) override;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget_ = false; }  // labels let the pointer through to what they sit on

  std::string text;  // UTF-8; malformed bytes show as U+FFFD (logged once per string)
  float fontSize = 48.f;  // canvas units per em
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;
  bool wrap = true;
  float minFontSize = 0.f;  // above 0: shrink down to this size to fit the rect
  glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
  float outlineWidth = 0.f;  // canvas units; 0: none
  std::shared_ptr<Font> font;  // null: the interface font

  Text& setText(std::string utf8) {
    text = std::move(utf8);
    return *this;
  }
  // The code points of `text`.
  const std::u32string& codepoints();
  // The layout for the rect of the last layout pass, in pixels at the canvas's scale
  // (before Transform scales), relative to the rect's top-left.
  const TextLayout& layout();
  Font& usedFont();

 protected:
  void populate(ui_detail::MeshWriter& out, const GraphicContext& context) override;

 private:
  const TextLayout& layoutFor(glm::vec2 box, float pixelsPerUnit);

  std::string decodedFrom_;
  bool decoded_ = false;
  std::u32string codepoints_;
  struct Key {
    std::u32string text;
    glm::vec2 box{0.f};
    float size = 0.f;
    TextAnchor alignment{};
    float lineSpacing = 0.f, minSize = 0.f;
    bool wrap = false;
    const Font* font = nullptr;
    bool operator==(const Key&) const = default;
  };
  std::optional<Key> key_;
  TextLayout layout_;
  std::vector<const AtlasGlyph*> glyphs_;  // of layout_, at the size drawn
  glm::vec2 lastBox_{0.f};
  float lastScale_ = 1.f;
};

// A pointer position handed to interface elements (window pixels).
struct UiPointer {
  glm::vec2 position{0.f};
  glm::vec2 pressPosition{0.f};
};

// Implemented by elements that act on the pointer. A press goes to the nearest element up
// from the hit object that handles presses; a drag (once the pointer has moved far enough)
// to the nearest that handles drags. When those differ (a button in a scroll view) the
// press is cancelled as the drag begins.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual bool handlesPress() const { return false; }
  virtual bool handlesDrag() const { return false; }
  virtual void pointerPressed(const UiPointer&) {}
  virtual void pointerMoved(const UiPointer&) {}  // the press handler, while held
  virtual void pointerReleased(const UiPointer&) {}
  virtual void pressCancelled() {}
  virtual void dragBegan(const UiPointer&) {}
  virtual void dragged(const UiPointer&) {}
  virtual void dragEnded(const UiPointer&) {}
};

// Clicks when released over itself after a press on it. While held with the pointer over
// it, it and its children draw darker and slightly smaller.
class Button : public UiComponent, public UiPointerHandler {
 public:
  Kind uiKind() const override { return Kind::Button; }
  UiEvent<> onClick;
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // How it looks held down (its colour multiplied, its size scaled) and disabled.
  glm::vec4 pressedTint() const { return pressedTint_; }
  float pressedScale() const { return pressedScale_; }
  glm::vec4 disabledTint() const { return disabledTint_; }
  void setPressedLook(glm::vec4 tint, float scale);
  void setDisabledTint(glm::vec4 tint);

  // Interactable itself and under groups that are all interactable.
  bool effectivelyInteractable() const;
  // Held down with the pointer over it.
  bool showsPressed() const { return pressed_ && over_; }
  // What a tap does: calls the listeners when effectively interactable.
  bool click();

  bool handlesPress() const override { return true; }
  void pointerPressed(const UiPointer& p) override;
  void pointerMoved(const UiPointer& p) override;
  void pointerReleased(const UiPointer& p) override;
  void pressCancelled() override { setPressed(false, false); }

 protected:
  void OnDisable() override { setPressed(false, false); }

 private:
  bool over(glm::vec2 p) const;
  void setPressed(bool pressed, bool over);
  bool pressed_ = false;
  bool over_ = false;
  bool interactable_ = true;
  glm::vec4 pressedTint_{0.75f, 0.75f, 0.75f, 1.f};
  float pressedScale_ = 0.94f;
  glm::vec4 disabledTint_{0.6f, 0.6f, 0.6f, 1.f};
};

// A value between minValue and maxValue, shown by a fill rect stretched from the left and
// a handle at the value; set by pressing and dragging along it.
class Slider : public UiComponent, public UiPointerHandler, public SliderTweenable {
 public:
  Kind uiKind() const override { return Kind::Slider; }
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<RectTransform> fillRect;    // its anchors are set from the value
  Ref<RectTransform> handleRect;  // likewise; the handle's parent is the track
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded for whole numbers); listeners hear real changes only.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  float tweenSliderValue() const override { return value_; }
  void setTweenSliderValue(float v) override { setValue(v); }

  bool handlesPress() const override { return true; }
  bool handlesDrag() const override { return true; }
  void pointerPressed(const UiPointer& p) override { follow(p.position); }
  void dragged(const UiPointer& p) override { follow(p.position); }

  // Moves the fill and handle anchors to the value (the layout pass calls it).
  void applyVisuals();

 private:
  void follow(glm::vec2 screen);
  float clampValue(float v) const;
  float value_ = 0.f;
};

// Content larger than the view, dragged to scroll, clamped at the ends, clipped to the
// view's rectangle; with inertia it glides on after a flick.
class ScrollView : public UiComponent, public UiPointerHandler {
 public:
  Kind uiKind() const override { return Kind::ScrollView; }
  Ref<RectTransform> content;  // a child of this object
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity kept after one second

  glm::vec2 velocity() const { return velocity_; }
  // 0..1 along each scrolling axis: 0 at the start (left, top), 1 at the end.
  glm::vec2 normalizedPosition() const;
  void setNormalizedPosition(glm::vec2 p);
  void stopMovement() { velocity_ = glm::vec2(0.f); }

  bool handlesDrag() const override { return true; }
  void dragBegan(const UiPointer& p) override;
  void dragged(const UiPointer& p) override;
  void dragEnded(const UiPointer& p) override;

 protected:
  void Update() override;

 private:
  // Moves the content by `screenDelta` pixels, kept within its limits; returns the
  // movement that was blocked.
  glm::vec2 moveContent(glm::vec2 screenDelta);
  bool dragging_ = false;
  glm::vec2 lastPointer_{0.f};
  glm::vec2 movedThisFrame_{0.f};
  glm::vec2 velocity_{0.f};  // window pixels per second
};

// Lays out every canvas, routes the pointer to the interface first and builds the draw
// list. One per engine, made by the first canvas (or by `of`), kept across scene loads.
class CanvasSystem : public Component {
 public:
  static CanvasSystem& of(Engine& engine);
  static CanvasSystem* find(Engine& engine);

  // Brings every rect of every active canvas up to date now (also done in the Render phase
  // and before each pointer event). A canvas in which nothing the layout reads changed since
  // its last layout keeps what it has; in one where something changed, the subtrees of the
  // elements that changed are laid out again, or the whole canvas when its shape changed.
  void layout();

  // What the layout passes did, for tests and benches: calls of layout(), canvases laid
  // out whole, subtrees laid out again on their own, elements visited.
  struct LayoutCounts {
    uint64_t passes = 0;
    uint64_t canvases = 0;
    uint64_t subtrees = 0;
    uint64_t nodes = 0;
  };
  const LayoutCounts& layoutCounts() const { return counts_; }
  // Checking mode (tests): after every layout, lays everything out afresh as well, on the
  // side, and logs each way in which the two differ, counted by layoutMismatches(). The
  // incremental results stay, so later layouts build on them as they would unchecked.
  void setVerifyLayout(bool on) { verify_ = on; }
  uint64_t layoutMismatches() const { return mismatches_; }
  // Lays out and builds the frame's triangles: the renderer calls this once per frame;
  // headless runs never need to.
  const UiDrawList& buildDrawList();
  const UiDrawList& drawList() const { return drawList_; }

  // The top-most element under a screen point that catches the pointer (a raycast target
  // under groups that all block), or null: the point belongs to the game view.
  GameObject* raycast(glm::vec2 screen);
  // Input's interface handler: true when the interface takes the gesture.
  bool handlePointer(const PointerEvent& event);

  // The active, enabled, interactable button whose object is called `name` (the
  // top-most one when several are).
  Button* findButton(std::string_view name);
  // Presses it as a tap would; false with a reason in `error` when there is none.
  bool clickButton(std::string_view name, std::string& error);
  // Like findButton, but only a button that a tap at its centre would press: one that
  // nothing covers there (a pop-up's shade, a tutorial's cover, the screen's edge).
  Button* findTappableButton(std::string_view name);

  // Canvas coordinates (canvas units, origin top-left, y down, 1080 wide at the
  // reference) to window pixels and back, with the top-most canvas's scale.
  glm::vec2 screenFromCanvas(glm::vec2 canvasPoint);
  glm::vec2 canvasFromScreen(glm::vec2 screenPoint);
  float scaleFactor();

 private:
  // One laid-out object, in draw order.
  struct Node {
    GameObject* object = nullptr;
    int parent = -1;
    UiRect rect;                    // window pixels
    UiRect local;                   // in the parent's frame, unscaled pixels
    glm::vec2 scale{1.f};           // this frame to window pixels: window = offset + scale * p
    glm::vec2 offset{0.f};
    float canvasScale = 1.f;
    glm::vec4 tint{1.f};            // alpha: the groups' alpha
    bool interactable = true;
    bool blocks = true;
    std::optional<UiRect> clip;       // its own, window pixels
    std::optional<UiRect> childClip;  // its children's
    // Drawing only (pressed buttons shrink; hit tests do not): drawn = drawScale * p + drawOffset.
    float drawScale = 1.f;
    glm::vec2 drawOffset{0.f};
    int end = 0;  // one past its last descendant's index
  };
  // A node that catches the pointer, in draw order.
  struct Target {
    int node;
    UiRect area;  // its rect within its clip
  };
  struct Gesture {
    Ref<Component> pressOwner, dragOwner;
    UiPointerHandler* press = nullptr;
    UiPointerHandler* drag = nullptr;  // the candidate until the drag begins
    glm::vec2 pressPosition{0.f};
    bool dragging = false;
  };

  // The last layout of one canvas: its nodes (parents counted within it) and hit targets,
  // the sliders it met, and the canvas's own settings it used.
  struct CanvasLayout {
    Ref<Canvas> canvas;
    std::vector<Node> nodes;
    std::vector<Target> targets;
    std::unordered_map<uint64_t, int> index;  // node of each object, by instance id
    std::vector<Ref<Slider>> sliders;
    int gatheredNode = 0, gatheredTarget = 0;  // where its nodes and targets start in nodes_, targets_
    glm::ivec2 screen{0};
    glm::ivec4 safeArea{0};
    glm::vec2 reference{0.f};
    float match = 0.f;
    bool laidOut = false;
  };

  // The listener of GameObject: a change in an interface tree makes its canvases lay out anew.
  static void treeChanged(GameObject& go);
  // Lays out the canvases that need it (all of them when `everything`) and gathers the
  // nodes and targets of the active ones in draw order.
  void runLayout(bool everything);
  // Compares the present results with those of a layout afresh, logging each difference.
  void verifyLayout();
  void layoutCanvas(CanvasLayout& out);
  // Lays out again the subtrees of the objects that reported changes, in place; false (having
  // changed nothing that a whole layout would not redo) when the canvas must be laid out whole:
  // the tree's shape changed, or a change lies outside what the last layout holds.
  bool relayoutChanged(CanvasLayout& out, bool patchGathered);
  void layoutChildren(CanvasLayout& out, int parentIndex);
  // One child of the node at `parentIndex` and its subtree, appended (nothing when it is not
  // laid out).
  void layoutChild(CanvasLayout& out, int parentIndex, const Node& parent, Transform& child);
  int hitNode(glm::vec2 screen) const;
  UiPointerHandler* handlerAbove(int node, bool wantDrag, Ref<Component>& owner) const;
  Canvas* topCanvas();
  friend class Canvas;
  std::vector<CanvasLayout> canvases_;  // every canvas that woke

  // The active top-level canvases' nodes and targets, in draw order; parents and target nodes
  // count in nodes_.
  std::vector<Node> nodes_;
  std::vector<Target> targets_;
  std::vector<const Canvas*> gathered_;  // the canvases in nodes_, in their order
  LayoutCounts counts_;
  bool verify_ = false;
  uint64_t mismatches_ = 0;
  UiDrawList drawList_;
  std::optional<Gesture> gesture_;
};

namespace ui {

// A root object with a Canvas (and its RectTransform).
GameObject* createCanvas(SceneManager& scenes, std::string name);
// An object with a RectTransform under `parent` (an object of a canvas).
GameObject* create(SceneManager& scenes, std::string name, GameObject* parent);

}  // namespace ui

}  // namespace mb
