/*
 * Lays out the interface canvases, draws them and routes pointer input to them. Objects report
 * changes through treeChanged; layout then redoes the reported subtrees or whole canvases and
 * joins the results into nodes_ and targets_, flat lists in drawing order. Drawing walks those
 * lists forwards, while hit tests and searches by name walk them backwards to meet the top-most
 * element first. The drawing, raycast, pointer and button search entry points run layout before
 * reading the lists, so node indices should not be kept across calls.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sprite_atlas.h"
#include "platform/ui.h"
#include "platform/ui/groups.h"
#include "platform/ui/mesh.h"

namespace mb {

namespace {

// How far (canvas units) a held pointer must move before the gesture becomes a drag.
constexpr float kDragThreshold = 20.f;

// The walk starts at the parent, so an object's own canvas does not count. Only a canvas without
// another above it is laid out as a root; nested ones are part of its tree.
bool hasCanvasAbove(const GameObject& go) {
  for (const Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return true;
  return false;
}

// What the layout pass needs to know of an object's components, found with one cast each.
struct Parts {
  RectTransform* rect = nullptr;
  // The slider, button and scroll view stay null when the component is disabled, so the layout
  // treats such an object as if it lacked them.
  Slider* slider = nullptr;
  Button* button = nullptr;
  ScrollView* scroll = nullptr;
  bool mask = false;
  bool safeArea = false;
  bool catches = false;  // a raycast target or a scroll view
  float alpha = 1.f;     // of its panel groups
  bool interactable = true;
  bool blocks = true;
};

// Gathers everything in one walk over the components, trusting isInterface and uiKind for the
// static casts. Several enabled groups on one object combine: alphas of 0.5 and 0.5 give 0.25, and
// a single group that refuses interaction or raycasts decides for all.
Parts partsOf(const GameObject& go) {
  Parts p;
  for (const auto& c : go.components()) {
    if (!c->isInterface()) continue;
    auto* u = static_cast<UiComponent*>(c.get());
    switch (u->uiKind()) {
      case UiComponent::Kind::Rect:
        p.rect = static_cast<RectTransform*>(u);
        break;
      case UiComponent::Kind::Group:
        if (u->enabled()) {
          const auto* g = static_cast<const CanvasGroup*>(u);
          p.alpha *= g->alpha();
          p.interactable = p.interactable && g->interactable();
          p.blocks = p.blocks && g->blocksRaycasts();
        }
        break;
      case UiComponent::Kind::Graphic:
        p.catches = p.catches || (u->enabled() && static_cast<const Graphic*>(u)->raycastTarget());
        break;
      case UiComponent::Kind::Button:
        if (u->enabled()) p.button = static_cast<Button*>(u);
        break;
      case UiComponent::Kind::Slider:
        if (u->enabled()) p.slider = static_cast<Slider*>(u);
        break;
      case UiComponent::Kind::ScrollView:
        if (u->enabled()) {
          p.scroll = static_cast<ScrollView*>(u);
          p.catches = true;
        }
        break;
      case UiComponent::Kind::Mask:
        p.mask = p.mask || u->enabled();
        break;
      case UiComponent::Kind::SafeArea:
        p.safeArea = true;
        break;
      case UiComponent::Kind::Canvas:
        break;
    }
  }
  return p;
}

// The corners are sorted again because a negative scale swaps them: 10 to 30 with scale -1 and
// offset 100 gives 90 and 70, returned as 70 to 90.
UiRect mapped(const UiRect& r, glm::vec2 scale, glm::vec2 offset) {
  const glm::vec2 a = offset + scale * r.min, b = offset + scale * r.max;
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

CanvasSystem* CanvasSystem::find(Engine& engine) {
  // The renderer asks every frame: remember the last answer rather than search the scene.
  static Ref<CanvasSystem> last;
  // The engine is compared too, so a system remembered from one engine is not handed out for
  // another.
  if (CanvasSystem* s = last.get(); s && &s->gameObject().scenes().engine() == &engine) return s;
  last = engine.scenes().findObjectOfType<CanvasSystem>(true);
  return last.get();
}

CanvasSystem& CanvasSystem::of(Engine& engine) {
  if (CanvasSystem* existing = find(engine)) return *existing;
  SpriteAtlas::interfaceAtlas();  // made once, when the first interface starts
  GameObject* holder = engine.scenes().createHidden("CanvasSystem");
  engine.scenes().dontDestroyOnLoad(*holder);
  CanvasSystem* system = holder->addComponent<CanvasSystem>();
  Ref<CanvasSystem> ref(system);
  GameObject::setInterfaceListener(&CanvasSystem::treeChanged);
  // The handler and the render phase hold a Ref, not a plain pointer, so once the system is
  // destroyed they find null and do nothing; the handler then reports the event as not taken.
  engine.input().setInterfaceHandler([ref](const PointerEvent& e) {
    CanvasSystem* s = ref.get();
    return s && s->handlePointer(e);
  });
  // Fresh rects every frame for scripts, scroll views and the renderer.
  engine.addPhase(FramePhase::Render, [ref] {
    if (CanvasSystem* s = ref.get()) s->layout();
  });
  return *system;
}

// ---------------------------------------------------------------- layout

void CanvasSystem::treeChanged(GameObject& go) {
  // Every canvas on the way up: the top-most one is the one laid out, and one that is nested
  // now may stand alone later. A change at or below an inactive object is out of sight: the
  // layout skips that object's subtree until it is activated, which its parent reports.
  for (Transform* t = &go.transform(); t; t = t->parent()) {
    GameObject& at = t->gameObject();
    for (const auto& c : at.components()) {
      if (!c->isInterface() || static_cast<UiComponent*>(c.get())->uiKind() != UiComponent::Kind::Canvas)
        continue;
      auto* canvas = static_cast<Canvas*>(c.get());
      canvas->layoutDirty_ = true;
      // A few distinct reports are laid out one subtree each; beyond that, the whole canvas.
      constexpr size_t kMostKept = 32;
      std::vector<uint64_t>& changed = canvas->changed_;
      // Only the latest report is compared, which catches the common run of changes to one object.
      // Other duplicates may get in; relayoutChanged skips them.
      if (!changed.empty() && changed.back() == go.instanceId()) continue;
      if (changed.size() < kMostKept)
        changed.push_back(go.instanceId());
      else
        canvas->manyChanged_ = true;
    }
    // Tested after the object's own canvases are marked, so a canvas on an inactive object still
    // remembers that it changed.
    if (!at.activeSelf()) return;
  }
}

void CanvasSystem::layout() {
  ++counts_.passes;
  runLayout(false);
  if (verify_) verifyLayout();
}

// Brings each active root canvas up to date by the cheapest way that works: nothing, the changed
// subtrees, or the whole canvas. The joined lists are rebuilt only when a canvas was laid out
// whole or the set or order of canvases changed. With everything set, each canvas is laid out in
// full.
void CanvasSystem::runLayout(bool everything) {
  // Entries of destroyed canvases go first, because the loops below use the canvas without a null
  // test.
  std::erase_if(canvases_, [](const CanvasLayout& c) { return !c.canvas; });
  const glm::ivec2 screen = engine().screen().size();
  const glm::ivec4 safe = engine().screen().safeArea();

  std::vector<CanvasLayout*> active;
  for (CanvasLayout& c : canvases_)
    if (Canvas* canvas = c.canvas.get();
        canvas->isActiveAndEnabled() && !hasCanvasAbove(canvas->gameObject()))
      active.push_back(&c);
  // A stable sort keeps canvases of equal sortingOrder in their listed order, so which of them
  // lies on top does not vary from frame to frame.
  std::stable_sort(active.begin(), active.end(), [](const CanvasLayout* a, const CanvasLayout* b) {
    return a->canvas->sortingOrder < b->canvas->sortingOrder;
  });

  bool regather = active.size() != gathered_.size();
  for (size_t i = 0; i < active.size(); ++i) {
    CanvasLayout& c = *active[i];
    Canvas& canvas = *c.canvas;
    // The short circuit also guards the index: when the sizes differ, regather is already true and
    // gathered_ is not read.
    regather = regather || gathered_[i] != &canvas;
    // A slider puts its parts where its value says; a change there is a change of the tree.
    for (const Ref<Slider>& slider : c.sliders)
      if (Slider* sl = slider.get(); sl && sl->isActiveAndEnabled() && !sl->gameObject().destroyPending())
        sl->applyVisuals();
    // relayoutChanged stands last, so it runs only when the screen and scaling inputs are those of
    // the previous layout; the nodes it keeps would otherwise be stale. It may patch the joined
    // lists in place only while they still match the active canvases, hence !regather.
    if (everything || !c.laidOut || screen != c.screen || safe != c.safeArea ||
        canvas.referenceResolution != c.reference || canvas.matchWidthOrHeight != c.match ||
        (canvas.layoutDirty_ && !relayoutChanged(c, !regather))) {
      layoutCanvas(c);
      regather = true;
    }
  }
  if (!regather) return;

  nodes_.clear();
  targets_.clear();
  gathered_.clear();
  // Indices within a canvas start at 0 and are shifted by the nodes gathered before it. If the
  // first canvas has 5 nodes, node 2 of the second with parent 0 lands at 7 with parent 5. A
  // negative parent marks a canvas's own node and stays as it is.
  for (CanvasLayout* c : active) {
    const int base = static_cast<int>(nodes_.size());
    c->gatheredNode = base;
    c->gatheredTarget = static_cast<int>(targets_.size());
    for (Node n : c->nodes) {
      if (n.parent >= 0) n.parent += base;
      n.end += base;
      nodes_.push_back(n);
    }
    for (Target t : c->targets) {
      t.node += base;
      targets_.push_back(t);
    }
    gathered_.push_back(c->canvas.get());
  }
}

// Rebuilds one canvas from nothing, also after relayoutChanged gave up halfway, so it clears all
// the lists and relies on none of their old contents.
void CanvasSystem::layoutCanvas(CanvasLayout& out) {
  Canvas& canvas = *out.canvas;
  // Cleared first: whatever the pass itself changes (a slider's parts) is seen next time.
  canvas.layoutDirty_ = false;
  canvas.manyChanged_ = false;
  canvas.changed_.clear();
  out.laidOut = true;
  // These four are the inputs that runLayout compares next time to decide whether the canvas must
  // be laid out whole again.
  out.screen = engine().screen().size();
  out.safeArea = engine().screen().safeArea();
  out.reference = canvas.referenceResolution;
  out.match = canvas.matchWidthOrHeight;
  out.nodes.clear();
  out.targets.clear();
  out.sliders.clear();
  ++counts_.canvases;

  const glm::vec2 screen(engine().screen().size());
  const float s = canvasScaleFactor(screen, canvas.referenceResolution, canvas.matchWidthOrHeight);
  canvas.scale_ = s;
  // The size in canvas units: with a scale of 2, a screen of 1080 by 2400 pixels is 540 by 1200
  // units.
  canvas.size_ = screen / s;
  Node n;
  n.object = &canvas.gameObject();
  // The canvas's own node covers the whole screen, whatever its RectTransform's anchors and
  // offsets say.
  n.rect = n.local = {glm::vec2(0.f), screen};
  n.canvasScale = s;
  const Parts parts = partsOf(*n.object);
  n.tint.a = parts.alpha;
  n.interactable = parts.interactable;
  n.blocks = parts.blocks;
  if (RectTransform* rt = parts.rect) {
    rt->screenRect_ = n.rect;
    rt->rectSize_ = canvas.size_;
    rt->canvasScale_ = s;
  }
  out.nodes.push_back(n);
  ++counts_.nodes;
  if (parts.catches && n.blocks) out.targets.push_back({0, n.rect});
  layoutChildren(out, 0);
  // end is one past the last node of the subtree and is known only after the children are in.
  // Nodes stand parent first, so a subtree is the unbroken range from its own index to end.
  out.nodes[0].end = static_cast<int>(out.nodes.size());
  out.index.clear();
  // Lets relayoutChanged find a reported object's node. The map stays valid through partial
  // layouts, which keep each object at its index.
  for (size_t i = 0; i < out.nodes.size(); ++i)
    out.index[out.nodes[i].object->instanceId()] = static_cast<int>(i);
}

// Lays out only the reported subtrees and writes them over their old nodes. This works only if
// each subtree yields the same objects in the same order; otherwise it returns false and the
// caller lays out the whole canvas. Some subtrees may have been replaced by then, which does no
// harm: the full layout discards them and has the joined lists rebuilt.
bool CanvasSystem::relayoutChanged(CanvasLayout& out, bool patchGathered) {
  Canvas& canvas = *out.canvas;
  if (canvas.manyChanged_) return false;
  // The subtrees to lay out again, by their first node; one inside another goes with it.
  std::vector<int> roots;
  for (const uint64_t id : canvas.changed_) {
    const auto found = out.index.find(id);
    if (found == out.index.end()) return false;  // new to this canvas
    if (found->second == 0) return false;        // the canvas itself
    roots.push_back(found->second);
  }
  // Parents stand before their descendants, so in sorted order an outer subtree comes before the
  // ones inside it.
  std::sort(roots.begin(), roots.end());
  canvas.layoutDirty_ = false;
  canvas.changed_.clear();

  CanvasLayout scratch;
  int done = 0;  // nodes before this are laid out or untouched
  for (const int root : roots) {
    // Covers nested and repeated reports. With roots 3 and 5, and the subtree of 3 ending at 8,
    // done is 8 after the first, and 5 is skipped.
    if (root < done) continue;
    // A copy, because the loop below overwrites this node while its parent index is still needed.
    const Node old = out.nodes[static_cast<size_t>(root)];
    const int count = old.end - root;
    // The subtree again, under its parent as it stands: the parent did not change (or it
    // would be the subtree laid out), so neither did what it hands down.
    const Node parent = out.nodes[static_cast<size_t>(old.parent)];
    // The parent sits at scratch index 0, so layoutChild can link to it just as it would in the
    // full list.
    scratch.nodes.assign(1, parent);
    scratch.targets.clear();
    scratch.sliders.clear();
    layoutChild(scratch, 0, parent, old.object->transform());
    // A different count would shift every later node and make index wrong. An object that is now
    // inactive or being destroyed yields no nodes and also ends here.
    if (static_cast<int>(scratch.nodes.size()) - 1 != count) return false;
    for (int k = 0; k < count; ++k)
      if (scratch.nodes[static_cast<size_t>(k + 1)].object != out.nodes[static_cast<size_t>(root + k)].object)
        return false;
    ++counts_.subtrees;
    // Into place: scratch index j is node root + j - 1, and scratch 0 the parent.
    auto placed = [&](int j) { return j == 0 ? old.parent : root + j - 1; };
    // With root 7 and a subtree of 3 nodes, scratch index 2 becomes 8, and an end of 4 becomes 10,
    // one past the last node at 9. The root's parent index 0 becomes old.parent.
    for (int k = 0; k < count; ++k) {
      Node n = scratch.nodes[static_cast<size_t>(k + 1)];
      n.parent = placed(n.parent);
      n.end = placed(n.end);
      out.nodes[static_cast<size_t>(root + k)] = n;
      if (patchGathered) {
        // No test for a negative parent is needed here, since the canvas's own node was ruled out
        // above.
        n.parent += out.gatheredNode;
        n.end += out.gatheredNode;
        nodes_[static_cast<size_t>(out.gatheredNode + root + k)] = n;
      }
    }
    auto byNode = [](const Target& t, int node) { return t.node < node; };
    // Targets are added in node order, so those of the subtree form one run that a binary search
    // can find. Inserting the new ones at the same place keeps that order, on which both the next
    // search and hit testing depend.
    const auto first = std::lower_bound(out.targets.begin(), out.targets.end(), root, byNode);
    const auto last = std::lower_bound(first, out.targets.end(), root + count, byNode);
    // Kept as numbers because the erase and insert below invalidate the iterators.
    const ptrdiff_t from = first - out.targets.begin(), removed = last - first;
    for (Target& t : scratch.targets) t.node = placed(t.node);
    out.targets.erase(first, last);
    out.targets.insert(out.targets.begin() + from, scratch.targets.begin(), scratch.targets.end());
    if (patchGathered) {
      // The same replacement in the joined list, where this canvas's targets begin at
      // gatheredTarget. The number of targets may change even though the number of nodes may not,
      // for instance when an element becomes fully clipped.
      const auto at = targets_.begin() + out.gatheredTarget + from;
      targets_.erase(at, at + removed);
      std::vector<Target> moved = scratch.targets;
      for (Target& t : moved) t.node += out.gatheredNode;
      targets_.insert(targets_.begin() + out.gatheredTarget + from, moved.begin(), moved.end());
      const int grown = static_cast<int>(scratch.targets.size()) - static_cast<int>(removed);
      for (CanvasLayout& other : canvases_)  // those gathered after it (every canvas has a node)
        if (other.gatheredNode > out.gatheredNode) other.gatheredTarget += grown;
    }
    // Sliders are only added. One that has since been disabled may stay listed, and runLayout
    // tests each before applying it.
    for (const Ref<Slider>& sl : scratch.sliders)
      if (std::find(out.sliders.begin(), out.sliders.end(), sl) == out.sliders.end())
        out.sliders.push_back(sl);
    done = root + count;
  }
  return true;
}

void CanvasSystem::layoutChildren(CanvasLayout& out, int parentIndex) {
  // A copy: the nodes grow below us. The hierarchy itself does not change during the pass
  // (a slider only moves its parts' anchors), so the children are walked in place.
  const Node parent = out.nodes[static_cast<size_t>(parentIndex)];
  for (Transform* child : parent.object->transform().children())
    layoutChild(out, parentIndex, parent, *child);
}

// Places one element and then, through layoutChildren, everything below it. The parent must not be
// a reference into out.nodes, because adding nodes can move them; both callers pass a copy. Rects
// are kept twice: local, before any localScale, in which children are anchored, and rect, the same
// area after scale and offset, in screen pixels.
void CanvasSystem::layoutChild(CanvasLayout& out, int parentIndex, const Node& parent, Transform& childRef) {
  Transform* child = &childRef;
  const float s = parent.canvasScale;
  {
    GameObject& go = child->gameObject();
    if (!go.activeSelf() || go.destroyPending()) return;
    const Parts parts = partsOf(go);
    // Before the children are placed, because it moves the anchors of the slider's parts.
    if (parts.slider) {
      parts.slider->applyVisuals();
      out.sliders.emplace_back(parts.slider);
    }

    // Anchors, pivot and offsets in the parent's frame: pixels, y down.
    glm::vec2 aMin(0.f), aMax(1.f), pv(0.5f), ap(0.f), sd(0.f);
    const glm::vec3 lp = child->localPosition();
    RectTransform* rt = parts.rect;
    // Anchors count y upwards and the layout counts it downwards, so minimum and maximum trade
    // places: anchors from 0 to 0.25, the bottom quarter, become 0.75 to 1. Without a
    // RectTransform the defaults above fill the parent.
    if (rt) {
      aMin = {rt->anchorMin_.x, 1.f - rt->anchorMax_.y};
      aMax = {rt->anchorMax_.x, 1.f - rt->anchorMin_.y};
      pv = {rt->pivot_.x, 1.f - rt->pivot_.y};
      ap = glm::vec2(rt->anchoredPosition_.x, -rt->anchoredPosition_.y) * s;
      sd = rt->sizeDelta_ * s;
    }
    ap += glm::vec2(lp.x, -lp.y) * s;
    const glm::vec2 pMin = parent.local.min, pSize = parent.local.size();
    const glm::vec2 a0 = pMin + aMin * pSize, a1 = pMin + aMax * pSize;
    // The size offset adds to the span between the anchors. In a parent 200 pixels wide at scale
    // 2, both anchors at 0.5 and a sizeDelta of 40 give 0 + 80, so a centred pivot places it at 60
    // to 140. Anchors 0 and 1 with a sizeDelta of -20 give 200 - 40, placed at 20 to 180.
    const glm::vec2 size = (a1 - a0) + sd;
    glm::vec2 pivotPos = a0 + (a1 - a0) * pv + ap;
    UiRect local{pivotPos - size * pv, pivotPos - size * pv + size};
    if (parts.safeArea) {
      const glm::ivec4 sa = engine().screen().safeArea();
      const UiRect safe{glm::vec2(sa.x, sa.y), glm::vec2(sa.x + sa.z, sa.y + sa.w)};
      // The safe area is in screen pixels, so it is taken back through the parent's scale and
      // offset. Mapping it forwards again below then lands on the safe area, whatever the parents'
      // scales.
      local = {(safe.min - parent.offset) / parent.scale, (safe.max - parent.offset) / parent.scale};
      pivotPos = local.min + local.size() * pv;
    }

    Node n;
    n.object = &go;
    n.parent = parentIndex;
    n.canvasScale = s;
    n.local = local;
    n.scale = parent.scale * glm::vec2(child->localScale());
    // Chosen so that the pivot stays put under the element's own scale. With an unscaled parent,
    // pivot at 100 and scale 0.5, the offset is 100 - 50 = 50, and a local span of 60 to 140 maps
    // to 80 to 120.
    n.offset = parent.offset + parent.scale * pivotPos - n.scale * pivotPos;
    n.rect = mapped(local, n.scale, n.offset);
    n.tint = parent.tint;
    n.interactable = parent.interactable;
    n.blocks = parent.blocks;
    // An element is clipped by the masks above it, not by its own; that one goes into childClip
    // for its descendants.
    n.clip = parent.childClip;
    n.childClip = parent.childClip;
    n.drawScale = parent.drawScale;
    n.drawOffset = parent.drawOffset;
    n.tint.a *= parts.alpha;
    n.interactable = n.interactable && parts.interactable;
    n.blocks = n.blocks && parts.blocks;
    if (const Button* b = parts.button) {
      // Disabled comes before pressed, so a button disabled while held stops looking pressed. The
      // alpha factor is 1 in both cases, which leaves opacity to the groups. Children inherit the
      // tint, so a label darkens with its button.
      if (!b->interactable() || !n.interactable) {
        n.tint *= glm::vec4(glm::vec3(b->disabledTint()), 1.f);
      } else if (b->showsPressed()) {
        n.tint *= glm::vec4(glm::vec3(b->pressedTint()), 1.f);
        // Shrink about the button's centre as drawn.
        const glm::vec2 c = n.rect.center();
        const float k = b->pressedScale();
        // Keeps the centre fixed: with centre 100 and k 0.9 the offset is 10, so 100 stays at 10 +
        // 90 while an edge at 60 moves to 64. Only drawScale and drawOffset change; rect keeps its
        // full size, so the area that takes the pointer does not shrink under a finger near the
        // edge.
        n.drawOffset = n.drawScale * c * (1.f - k) + n.drawOffset;
        n.drawScale *= k;
      }
    }
    // Nested masks narrow each other, so a descendant shows only where all of them overlap.
    if (parts.mask || parts.scroll) n.childClip = n.clip ? UiRect::intersect(*n.clip, n.rect) : n.rect;
    if (rt) {
      rt->screenRect_ = n.rect;
      rt->rectSize_ = size / s;
      rt->canvasScale_ = s;
    }
    out.nodes.push_back(n);
    ++counts_.nodes;
    const int index = static_cast<int>(out.nodes.size()) - 1;

    if (n.blocks && parts.catches) {
      // Hit areas are cut to the clip here, so an element scrolled out of view cannot be hit and
      // hitNode needs no test for clipping.
      const UiRect area = n.clip ? UiRect::intersect(n.rect, *n.clip) : n.rect;
      if (!area.empty()) out.targets.push_back({index, area});
    }
    if (!child->children().empty()) layoutChildren(out, index);  // most elements are leaves
    // Written through the index, since n is only a copy and the nodes may have moved while the
    // children were added.
    out.nodes[static_cast<size_t>(index)].end = static_cast<int>(out.nodes.size());
  }
}

namespace {

// Exact equality, NaN equal to NaN: the checking mode compares two runs of the same arithmetic.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
template <int N>
bool same(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
  for (int i = 0; i < N; ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}
bool same(const UiRect& a, const UiRect& b) { return same(a.min, b.min) && same(a.max, b.max); }
// Two absent clips are equal; an absent one differs from a present one, even an empty one.
bool same(const std::optional<UiRect>& a, const std::optional<UiRect>& b) {
  return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

}  // namespace

// Compares the incremental results with a full layout, reports each difference, and then restores
// the incremental state. RectTransforms and canvases hold results of their own, which the full
// layout overwrites, so those are saved as well as the lists.
void CanvasSystem::verifyLayout() {
  struct Kept {
    RectTransform* rect;
    UiRect screenRect;
    glm::vec2 rectSize;
    float canvasScale;
  };
  const std::vector<Node> nodes = nodes_;
  const std::vector<Target> targets = targets_;
  std::vector<Kept> rects;
  for (const Node& n : nodes)
    if (RectTransform* rt = partsOf(*n.object).rect)
      rects.push_back({rt, rt->screenRect_, rt->rectSize_, rt->canvasScale_});
  std::vector<std::pair<float, glm::vec2>> scales;
  for (const Canvas* c : gathered_) scales.emplace_back(c->scale_, c->size_);

  // Every gathered canvas laid out afresh on the side, leaving the incremental state as it
  // is (its caches, its canvases' reports) for the next layout to build on: a fault that
  // shows only after several incremental layouts in a row is caught too.
  const LayoutCounts counts = counts_;  // the counts tell of the incremental passes only
  std::vector<Node> full;
  std::vector<Target> fullTargets;
  // Taken in gathered_ order, so that the shifted indices can be compared one to one with those in
  // the joined lists.
  for (const Canvas* g : gathered_)
    for (CanvasLayout& c : canvases_) {
      if (c.canvas.get() != g) continue;
      Canvas& canvas = *c.canvas;
      // layoutCanvas clears the canvas's pending reports; without putting them back, the next
      // layout would miss those changes.
      const bool dirty = canvas.layoutDirty_, many = canvas.manyChanged_;
      const std::vector<uint64_t> changed = canvas.changed_;
      CanvasLayout fresh;
      fresh.canvas = c.canvas;
      layoutCanvas(fresh);
      canvas.layoutDirty_ = dirty;
      canvas.manyChanged_ = many;
      canvas.changed_ = changed;
      const int base = static_cast<int>(full.size());
      for (Node n : fresh.nodes) {
        if (n.parent >= 0) n.parent += base;
        n.end += base;
        full.push_back(n);
      }
      for (Target t : fresh.targets) {
        t.node += base;
        fullTargets.push_back(t);
      }
    }
  counts_ = counts;
  nodes_.swap(full);  // compared as `nodes` (incremental) against nodes_ (afresh), then put back
  targets_.swap(fullTargets);
  auto report = [this](const GameObject* go, std::string_view what) {
    ++mismatches_;
    log::errorf("The layout of '{}' differs from a full layout: {}", go ? go->name() : std::string("?"),
                what);
  };
  if (nodes.size() != nodes_.size())
    report(nullptr, fmt::format("{} elements instead of {}", nodes.size(), nodes_.size()));
  for (size_t i = 0; i < nodes.size() && i < nodes_.size(); ++i) {
    const Node &a = nodes[i], &b = nodes_[i];
    // Names only the first field that differs. The object comes first, because comparing the rest
    // means little between two different elements.
    const char* field = a.object != b.object                  ? "object"
                        : a.parent != b.parent                ? "parent"
                        : a.end != b.end                      ? "extent"
                        : !same(a.rect, b.rect)               ? "rect"
                        : !same(a.local, b.local)             ? "local rect"
                        : !same(a.scale, b.scale)             ? "scale"
                        : !same(a.offset, b.offset)           ? "offset"
                        : !same(a.canvasScale, b.canvasScale) ? "canvas scale"
                        : !same(a.tint, b.tint)               ? "tint"
                        : a.interactable != b.interactable    ? "interactable"
                        : a.blocks != b.blocks                ? "blocks"
                        : !same(a.clip, b.clip)               ? "clip"
                        : !same(a.childClip, b.childClip)     ? "children's clip"
                        : !same(a.drawScale, b.drawScale)     ? "draw scale"
                        : !same(a.drawOffset, b.drawOffset)   ? "draw offset"
                                                              : nullptr;
    if (field) report(b.object, field);
  }
  if (targets.size() != targets_.size()) {
    report(nullptr, fmt::format("{} hit targets instead of {}", targets.size(), targets_.size()));
  } else {
    for (size_t i = 0; i < targets.size(); ++i)
      if (targets[i].node != targets_[i].node || !same(targets[i].area, targets_[i].area))
        report(nodes_[static_cast<size_t>(targets_[i].node)].object, "hit target");
  }
  // The transforms now hold what the full layout wrote, and k what the incremental one left there.
  for (const Kept& k : rects)
    if (!same(k.screenRect, k.rect->screenRect_) || !same(k.rectSize, k.rect->rectSize_) ||
        !same(k.canvasScale, k.rect->canvasScale_))
      report(&k.rect->gameObject(), "rect transform");
  for (size_t i = 0; i < scales.size() && i < gathered_.size(); ++i)
    if (!same(scales[i].first, gathered_[i]->scale_) || !same(scales[i].second, gathered_[i]->size_))
      report(&gathered_[i]->gameObject(), "canvas scale");

  // Back to the incremental results, which the next layout goes on from.
  nodes_ = nodes;
  targets_ = targets;
  for (const Kept& k : rects) {
    k.rect->screenRect_ = k.screenRect;
    k.rect->rectSize_ = k.rectSize;
    k.rect->canvasScale_ = k.canvasScale;
  }
  for (size_t i = 0; i < scales.size() && i < gathered_.size(); ++i) {
    auto* canvas = const_cast<Canvas*>(gathered_[i]);
    canvas->scale_ = scales[i].first;
    canvas->size_ = scales[i].second;
  }
}

// ---------------------------------------------------------------- drawing

const UiDrawList& CanvasSystem::buildDrawList() {
  layout();
  drawList_.clear();
  drawList_.size = engine().screen().size();
  ui_detail::MeshWriter out(drawList_);
  for (const Node& n : nodes_) {
    // Alpha multiplies down the tree, so the descendants of a fully transparent element have none
    // either and are skipped in their turn.
    if (n.tint.a <= 0.f) continue;
    std::optional<UiRect> clip;
    if (n.clip) {
      // Drawn positions may be shrunk about a pressed button, so the clip goes through the same
      // mapping as the mesh. The overlap test uses the unshrunk rects, which share one frame.
      clip = mapped(*n.clip, glm::vec2(n.drawScale), n.drawOffset);
      if (clip->empty() || UiRect::intersect(*n.clip, n.rect).empty()) continue;
    }
    out.setClip(clip);
    out.setTransform(n.drawScale, n.drawOffset);
    GraphicContext ctx;
    ctx.rect = n.rect;
    ctx.canvasScale = n.canvasScale;
    ctx.objectScale = n.scale;
    ctx.tint = n.tint;
    for (const auto& c : n.object->components()) {
      auto* u = c.get() == &n.object->transform() ? nullptr : dynamic_cast<UiComponent*>(c.get());
      if (u && u->uiKind() == UiComponent::Kind::Graphic && u->enabled())
        static_cast<Graphic*>(u)->populate(out, ctx);
    }
  }
  return drawList_;
}

// ---------------------------------------------------------------- the pointer

int CanvasSystem::hitNode(glm::vec2 screen) const {
  // Later nodes are drawn over earlier ones, so the last target that contains the point is the
  // top-most.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->area.contains(screen)) return it->node;
  return -1;
}

GameObject* CanvasSystem::raycast(glm::vec2 screen) {
  layout();
  const int hit = hitNode(screen);
  return hit < 0 ? nullptr : nodes_[hit].object;
}

// Climbs from the hit element to the canvas, so a press on a label reaches the button around it.
// Press and drag are looked up separately, which lets a button inside a scroll view take the tap
// while the scroll view takes the drag. owner refers to the component, because the bare handler
// pointer cannot tell whether it has been destroyed.
UiPointerHandler* CanvasSystem::handlerAbove(int node, bool wantDrag, Ref<Component>& owner) const {
  for (int i = node; i >= 0; i = nodes_[i].parent)
    for (const auto& c : nodes_[i].object->components()) {
      if (!c->enabled()) continue;
      auto* h = dynamic_cast<UiPointerHandler*>(c.get());
      if (h && (wantDrag ? h->handlesDrag() : h->handlesPress())) {
        owner.reset(c.get());
        return h;
      }
    }
  owner.reset();
  return nullptr;
}

// Returns whether the interface took the event. A press that hits nothing starts no gesture, so
// the moves and release that follow are declined as well. A press on a target without a handler is
// still taken, which keeps it from whatever lies behind the interface.
bool CanvasSystem::handlePointer(const PointerEvent& event) {
  const glm::vec2 pos = event.position;
  if (event.phase == PointerEvent::Phase::Down) {
    gesture_.reset();
    layout();
    const int hit = hitNode(pos);
    if (hit < 0) return false;
    Gesture g;
    g.pressPosition = pos;
    g.press = handlerAbove(hit, false, g.pressOwner);
    g.drag = handlerAbove(hit, true, g.dragOwner);
    gesture_ = g;
    if (g.press) g.press->pointerPressed({pos, pos});
    return true;
  }
  if (!gesture_) return false;
  // Handlers judge positions by the current rects, as Button::over does with screenRect, so these
  // must be fresh before they are called.
  layout();
  Gesture& g = *gesture_;
  const UiPointer p{pos, g.pressPosition};
  // The owner may have been destroyed since the last event, and its handler pointer must then not
  // be used.
  if (!g.pressOwner) g.press = nullptr;
  if (!g.dragOwner) g.drag = nullptr;
  if (event.phase == PointerEvent::Phase::Drag) {
    if (g.press) g.press->pointerMoved(p);
    // The distance is set in canvas units and compared in pixels: at a scale of 1.5 the pointer
    // has to travel 30 pixels.
    const float threshold = kDragThreshold * scaleFactor();
    if (!g.dragging && g.drag && glm::length(pos - g.pressPosition) >= threshold) {
      g.dragging = true;
      // Once another handler takes the drag, the press is cancelled so that letting go does not
      // also click. A handler that does both keeps its press.
      if (g.press && g.press != g.drag) {
        g.press->pressCancelled();
        g.press = nullptr;
      }
      g.drag->dragBegan(p);
    }
    if (g.dragging && g.drag) g.drag->dragged(p);
    return true;
  }
  // Up
  Gesture ended = g;
  // The gesture is copied and cleared before the callbacks, so they run with no gesture in
  // progress.
  gesture_.reset();
  if (ended.dragging && ended.drag) ended.drag->dragEnded(p);
  // The owner is tested again because dragEnded may have destroyed it.
  if (ended.press && ended.pressOwner) ended.press->pointerReleased(p);
  return true;
}

// ---------------------------------------------------------------- scripts

Button* CanvasSystem::findButton(std::string_view name) {
  layout();
  // Backwards, so among buttons of the same name the top-most usable one wins. Whether it is
  // covered or clipped away is not asked here; findTappableButton does that.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    if (it->object->name() != name) continue;
    for (Button* b : it->object->getComponents<Button>())
      if (b->isActiveAndEnabled() && b->interactable() && it->interactable) return b;
  }
  return nullptr;
}

Button* CanvasSystem::findTappableButton(std::string_view name) {
  layout();
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const Node& n = nodes_[static_cast<size_t>(i)];
    if (n.object->name() != name || !n.interactable) continue;
    const UiRect area = n.clip ? UiRect::intersect(n.rect, *n.clip) : n.rect;
    if (area.empty()) continue;
    // Tries a tap at the centre of the visible part. The button counts only if the press would
    // reach that very button, so one covered there by another target is passed over, while one
    // covered by its own label is found.
    const int hit = hitNode(area.center());
    if (hit < 0) continue;
    Ref<Component> owner;
    UiPointerHandler* handler = handlerAbove(hit, false, owner);
    for (Button* b : n.object->getComponents<Button>())
      if (b->isActiveAndEnabled() && b->interactable() && handler == b) return b;
  }
  return nullptr;
}

bool CanvasSystem::clickButton(std::string_view name, std::string& error) {
  Button* b = findButton(name);
  if (!b) {
    bool exists = false;
    // A second search over the scenes, needed only to tell a button that cannot be used from a
    // name that does not exist.
    for (Button* any : engine().scenes().findObjectsOfType<Button>(true))
      exists = exists || any->gameObject().name() == name;
    error = exists ? fmt::format("the button \"{}\" is inactive or not interactable", name)
                   : fmt::format("there is no button named \"{}\"", name);
    return false;
  }
  b->click();
  return true;
}

Canvas* CanvasSystem::topCanvas() {
  Canvas* top = nullptr;
  for (const CanvasLayout& entry : canvases_)
    if (Canvas* c = entry.canvas.get(); c && c->isActiveAndEnabled() && !hasCanvasAbove(c->gameObject()) &&
                                        (!top || c->sortingOrder >= top->sortingOrder))
      top = c;
  return top;
}

float CanvasSystem::scaleFactor() {
  // Worked out from the screen and the canvas settings, not read from the last layout, so it needs
  // no layout pass.
  const glm::vec2 screen(engine().screen().size());
  if (const Canvas* c = topCanvas())
    return canvasScaleFactor(screen, c->referenceResolution, c->matchWidthOrHeight);
  return canvasScaleFactor(screen, {1080.f, 1920.f}, 0.f);  // a Canvas's defaults
}

// Both conversions only scale, using the top canvas: at 1.5, canvas point 100 is pixel 150. The
// origin and the direction of y stay the same.
glm::vec2 CanvasSystem::screenFromCanvas(glm::vec2 canvasPoint) { return canvasPoint * scaleFactor(); }

glm::vec2 CanvasSystem::canvasFromScreen(glm::vec2 screenPoint) { return screenPoint / scaleFactor(); }

}  // namespace mb
