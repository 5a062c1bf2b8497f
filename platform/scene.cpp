/*
 * Keeps a tree of game objects alive and drives it frame by frame. GameObject::attach() registers
 * a component and wakes it, startPending() gives it Start in a later frame, and the passes then
 * walk lists ordered by registration. Components with nothing to do are parked outside those
 * lists, noted in parkedPasses_, until unpark() puts them back. Destruction marks and queues;
 * flushDestroyed() runs the callbacks and frees the memory. endOfFrame() does that first and then
 * moves scene loads along. Handlers may change almost anything, hence the snapshots and Refs
 * around calls.
 */
#include "platform/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/engine.h"
#include "platform/log.h"

namespace mb {

// ---------------------------------------------------------------- helpers

std::string demangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'ed buffer that the caller frees. On failure the mangled name is
  // used instead, and freeing null does nothing.
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && raw) ? raw : type.name();
  std::free(raw);
  // Drop namespaces but keep template arguments: "mb::Foo<mb::Bar>" -> "Foo<mb::Bar>".
  const size_t angle = name.find('<');
  // The backward search starts at the first '<'. Searching the whole name would find the "::"
  // inside the arguments and cut "mb::Foo<mb::Bar>" down to "Bar>".
  const size_t colon = name.rfind("::", angle == std::string::npos ? name.size() : angle);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

glm::quat quatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector, the rightmost factor acts first: roll about z, then pitch about x, then
  // yaw about y. eulerFromQuat() depends on this order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 eulerFromQuat(const glm::quat& qIn) {
  // Inverse of quatFromEuler (y * x * z); angles in [0, 360).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m = Ry * Rx * Rz; column-major m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    // The third column is (sin y cos x, -sin x, cos y cos x). asin keeps x within 90 degrees of
    // zero, so cos x is positive here and atan2 finds y and z in the right quadrant. The clamp
    // keeps rounding from pushing asin out of its domain.
    x = std::asin(std::clamp(sx, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // With x at 90 degrees the matrix depends on y - z alone, so that difference becomes the yaw:
    // y = 50, z = 20 comes back as y = 30, z = 0. At -90 it is the sum instead.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  auto wrap = [](float deg) {
    float d = std::fmod(deg, 360.f);
    if (d < 0) d += 360.f;
    // Rounding can leave a zero angle just below a full turn; 359.9996 is reported as 0, while -90
    // becomes 270.
    if (d >= 359.9995f) d = 0.f;
    return d;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::resume() {
  // Cleared even when nothing is parked: a component that resumes during its own call then stays
  // in the pass. One that is parked but inactive is left out here and comes back through
  // activation or enabling.
  resting_ = false;
  if (parkedPasses_ && awoken_ && isActiveAndEnabled()) owner_->scenes().unpark(this);
}

// Reaching one of these base bodies shows that the class does not override the call. runPass()
// then takes the component off that list for good, so an override that calls its base version gets
// no further calls in that pass.
void Component::FixedUpdate() { idlePasses_ |= SceneManager::kFixedPass; }
void Component::Update() { idlePasses_ |= SceneManager::kUpdatePass; }
void Component::LateUpdate() { idlePasses_ |= SceneManager::kLatePass; }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
Engine& Component::engine() const { return owner_->scenes().engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the manager is told, because wake() and the handlers it runs read the new value.
  enabled_ = enabled;
  owner_->interfaceChanged();
  owner_->scenes().setEnabledState(this, enabled);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> action) {
  engine().scheduler().invoke(this, name, delay, std::move(action));
}

void Component::InvokeRepeating(std::string_view name, float delay, float period,
                                std::function<void()> action) {
  engine().scheduler().invokeRepeating(this, name, delay, period, std::move(action));
}

void Component::CancelInvoke(std::string_view name) { engine().scheduler().cancel(this, name); }
void Component::CancelInvoke() { engine().scheduler().cancelAll(this); }
bool Component::IsInvoking(std::string_view name) const {
  return engine().scheduler().isInvoking(this, name);
}

// ---------------------------------------------------------------- Transform

void Transform::detachFromParent() {
  if (!parent_) return;
  // The tree it leaves has one child fewer (which matters only if it was laid out).
  if (gameObject().activeSelf()) parent_->gameObject().interfaceChanged();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  touch();
  // Without a parent the object's own flag decides, so leaving an inactive parent can make it
  // active. No OnEnable is sent from here; setParent() compares the state before and after and
  // does that.
  gameObject().refreshActiveInHierarchy();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The climb also catches an object being parented to itself. A cycle would make the loops that
  // follow parent_ upwards endless.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      log::errorf("Cannot parent '{}' under its own child '{}'", name(), parent->name());
      return;
    }
  }
  GameObject& go = gameObject();
  const bool wasActive = go.activeInHierarchy();
  // The world pose is read while the old parent still applies; after detaching, the same local
  // values would mean another place.
  const glm::vec3 pos = position();
  const glm::quat rot = rotation();
  const glm::vec3 scale = lossyScale();

  detachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (parent->gameObject().interfaceTree_) go.markInterfaceTree();
    if (go.activeSelf()) parent->gameObject().interfaceChanged();  // one child more
    touch();
    go.refreshActiveInHierarchy();
    // A child lives and dies with its root: it is kept across loads exactly when the root is.
    go.persistent_ = false;
  }
  if (worldPositionStays) {
    setPosition(pos);
    setRotation(rot);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.f);
    // Divides the old world scale by the new parent's: 6 under a parent scaled by 2 becomes 3. An
    // axis on which the parent's scale is 0 keeps the world value instead of dividing by zero.
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    touch();
  }
  const bool nowActive = go.activeInHierarchy();
  // Sent once, after both detaching and attaching, so a move between two active parents causes
  // neither OnDisable nor OnEnable.
  if (wasActive != nowActive) go.scenes().onHierarchyActivation(go, nowActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Follows a path such as "Arm/Hand" one level at a time, taking the first child of that name that
// is not being destroyed. There is no backtracking: if two children are called "Arm" and just the
// second has a "Hand", the result is null. An empty path gives null as well.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part && !c->gameObject().destroyPending()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C. Values
  // out of range go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  parent_->gameObject().interfaceChanged();  // draw order is sibling order
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  const uint64_t stamp = changeStamp();
  // The cached matrix serves as long as changeStamp() returns the stamp it was stored with. This
  // is why the setters here follow a write to the local pose with touch().
  if (worldStamp_ == stamp) return world_;
  glm::mat4 m = localMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  world_ = m;
  worldStamp_ = stamp;
  return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  const uint64_t stamp = changeStamp();
  if (inverseStamp_ == stamp) return inverse_;
  inverse_ = glm::inverse(localToWorldMatrix());
  inverseStamp_ = stamp;
  return inverse_;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.f));
}

void Transform::setPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.f)) : p;
  touch();
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  // Composed from the local rotations rather than taken out of the world matrix, where uneven
  // scales would distort the axes.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return glm::normalize(q);
}

void Transform::setRotation(const glm::quat& q) {
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  touch();
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  // Multiplies scales axis by axis and ignores rotation, so it is approximate below an unevenly
  // scaled parent: with a parent of (2, 1, 1) and a child turned 90 degrees about z, x still
  // reports 2 although the child's x axis lies along the parent's unscaled y.
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(dir);
  glm::vec3 r = glm::cross(worldUp, f);
  // A direction parallel to worldUp makes the cross product vanish. With z in its place, looking
  // straight up along y gives right = (-1, 0, 0) and up = (0, 0, 1).
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up/down
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
  // Multiplying on the right turns about the object's own axes; normalizing keeps rounding errors
  // from building up over many calls.
  localRotation_ = glm::normalize(localRotation_ * quatFromEuler(localEulerDegrees));
  touch();
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(SceneManager& scenes, std::string name)
    : scenes_(&scenes), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Last added goes first, the transform last; a component's destructor only ever sees the
  // siblings that are still whole.
  while (!components_.empty()) {
    // Taken out of the list before it is destroyed, so its destructor does not find itself among
    // the object's components.
    std::unique_ptr<Component> last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}

void GameObject::refreshActiveInHierarchy() {
  const Transform* parent = transform_ ? transform_->parent() : nullptr;
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // An unchanged object has unchanged children (each child's value follows its parent's).
  if (now == activeInHierarchy_) return;
  // Must be stored before the recursion, since each child reads this cached flag from its parent.
  activeInHierarchy_ = now;
  if (transform_)
    for (Transform* c : transform_->children()) c->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  refreshActiveInHierarchy();
  // Whether it is laid out at all is a change of its parent's tree.
  if (Transform* parent = transform_->parent())
    parent->gameObject().interfaceChanged();
  else
    interfaceChanged();
  const bool now = activeInHierarchy();
  // Calls follow the effective state alone. Switching on a child of an inactive parent just stores
  // its flag; the parent's later activation reaches the child through activeSelf_.
  if (was != now) scenes_->onHierarchyActivation(*this, now);
}

void GameObject::markInterfaceTree() {
  if (interfaceTree_) return;  // and so is everything below it
  interfaceTree_ = true;
  if (transform_) {
    transform_->inInterfaceTree_ = true;
    for (Transform* c : transform_->children()) c->gameObject().markInterfaceTree();
  }
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner and creation frame are set before registering and waking, because Awake may use the
  // owner and startPending() compares the frame. On an inactive object the component is registered
  // but not woken; onHierarchyActivation() does that later.
  raw->owner_ = this;
  raw->createdFrame_ = scenes_->frame();
  components_.push_back(std::move(c));
  ++componentsVersion_;
  if (raw->isInterface()) markInterfaceTree();
  interfaceChanged();
  scenes_->registerComponent(raw);
  if (activeInHierarchy()) scenes_->wake(raw);
}

void GameObject::visitHierarchy(bool includeInactive,
                                const std::function<bool(const GameObject&)>& visit) const {
  if (!includeInactive && !activeInHierarchy()) return;
  walk(includeInactive, visit);
}

bool GameObject::walk(bool includeInactive,
                      const std::function<bool(const GameObject&)>& visit) const {
  // Returning true here skips this subtree and lets the siblings go on, whereas false from `visit`
  // ends the whole walk.
  if (destroyPending_) return true;
  if (!visit(*this)) return false;
  for (Transform* c : transform_->children()) {
    const GameObject& child = c->gameObject();
    if (!includeInactive && !child.activeSelf_) continue;
    if (!child.walk(includeInactive, visit)) return false;
  }
  return true;
}

// ---------------------------------------------------------------- SceneManager

SceneManager::SceneManager(Engine& engine) : engine_(&engine) {}

SceneManager::~SceneManager() { destroyAll(); }

void SceneManager::destroyAll() {
  // Every OnDisable and OnDestroy runs, then the objects are freed. What those calls create
  // goes the same way (a few rounds at most).
  for (int round = 0; round < 4 && !objects_.empty(); ++round) {
    for (auto& go : objects_)
      if (!go->transform().parent()) {
        markDestroy(*go);
        destroyQueue_.push_back(go.get());
      }
    flushDestroyed();
  }
  // Objects that handlers were still creating in the fourth round are freed here without OnDisable
  // or OnDestroy.
  objects_.clear();
}

void SceneManager::applicationQuit() {
  if (quitBroadcast_) return;
  quitBroadcast_ = true;
  // A copy: a listener may create objects while it writes its files. Destruction is deferred
  // to the end of a frame, so every pointer of the copy stays valid meanwhile.
  const std::vector<Component*> live = components_;
  for (Component* c : live)
    if (c->awoken_ && !c->destroyPending_) c->OnApplicationQuit();
}

int64_t SceneManager::frame() const { return engine_->time().frameCount(); }

GameObject* SceneManager::create(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject* go = objects_.back().get();
  // transform_ is still null while the Transform's own attach() runs. Being added first also makes
  // it the last component the destructor frees.
  go->transform_ = go->addComponent<Transform>();
  if (parent) go->transform().setParent(parent, false);
  return go;
}

GameObject* SceneManager::createHidden(std::string name) {
  GameObject* go = create(std::move(name));
  go->hidden_ = true;
  return go;
}

void SceneManager::dontDestroyOnLoad(GameObject& go) {
  // unloadScene() tests this flag on root objects, so marking a child keeps its whole tree.
  go.transform().root().gameObject().persistent_ = true;
}

void SceneManager::destroy(GameObject* go, float delay) {
  if (!go || go->destroyPending_) return;
  if (delay > 0.f) {
    // The object may be gone before the delay is over; the Ref then yields null and the call does
    // nothing.
    Ref<GameObject> target(go);
    engine_->scheduler().invoke(go, "Destroy", delay, [this, target] {
      if (GameObject* g = target.get()) destroy(g);
    });
    return;
  }
  // Marking takes effect at once: the passes and find() skip the object from here on, while its
  // memory stays valid until flushDestroyed().
  markDestroy(*go);
  destroyQueue_.push_back(go);
  // Its parent's tree loses it (the layout skips what is being destroyed).
  if (go->activeSelf() && go->transform().parent())
    go->transform().parent()->gameObject().interfaceChanged();
  else
    go->interfaceChanged();
}

void SceneManager::destroy(Component* c, float delay) {
  if (!c || c->destroyPending_) return;
  if (dynamic_cast<Transform*>(c)) {
    log::errorf("Cannot destroy the Transform of '{}': destroy the object instead", c->name());
    return;
  }
  if (delay > 0.f) {
    Ref<Component> target(c);
    engine_->scheduler().invoke(c, "Destroy", delay, [this, target] {
      if (Component* t = target.get()) destroy(t);
    });
    return;
  }
  c->destroyPending_ = true;
  componentDestroyQueue_.push_back(c);
  c->owner_->interfaceChanged();
}

void SceneManager::markDestroy(GameObject& go) {
  go.destroyPending_ = true;
  // The whole subtree is flagged although the callers queue just its root; flushDestroyed()
  // collects the descendants itself.
  for (auto& c : go.components_) c->destroyPending_ = true;
  for (Transform* child : go.transform().children()) markDestroy(child->gameObject());
}

SceneManager::BuildScope::BuildScope(SceneManager& s) : scenes_(s) { ++scenes_.buildDepth_; }

SceneManager::BuildScope::~BuildScope() {
  // Nested scopes merely count down. The outermost one wakes what wake() collected meanwhile, so
  // each Awake sees the finished tree.
  if (--scenes_.buildDepth_ > 0) return;
  // Wake in creation order; waking may create more objects, which wake at once.
  std::vector<Component*> pending;
  pending.swap(scenes_.toWake_);
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  for (auto& ref : refs) {
    Component* c = ref.get();
    // Everything is tested again, because an earlier Awake in this loop may have destroyed,
    // deactivated or already woken this component.
    if (c && !c->awoken_ && !c->destroyPending_ && c->owner_->activeInHierarchy()) scenes_.wake(c);
  }
}

void SceneManager::registerComponent(Component* c) {
  components_.push_back(c);
  // Numbers rise and new components are appended, which keeps the lists sorted by registration_.
  // The binary search in unpark() relies on that.
  c->registration_ = ++registrations_;
  if (c->takesFrameCalls())
    for (Members* m : {&startQueue_, &fixedMembers_, &updateMembers_, &lateMembers_}) m->list.push_back(c);
}

void SceneManager::dropFromRegistry(const Component* c) {
  std::erase(components_, c);
  if (!c->takesFrameCalls()) return;
  for (Members* m : {&startQueue_, &fixedMembers_, &updateMembers_, &lateMembers_}) std::erase(m->list, c);
}

void SceneManager::dropAtWalk(Members& members) {
  members.list.erase(members.list.begin() + walkIndex_);
  // Erasing moves the next entry into this place, so the index steps back for the loop's
  // increment. Dropping entry 3 of 10 leaves index 2 and end 9, and the walk goes on at 3.
  --walkIndex_;
  --walkEnd_;
}

void SceneManager::unpark(Component* c) {
  if (!c->parkedPasses_) return;
  for (Members* m : {&startQueue_, &fixedMembers_, &updateMembers_, &lateMembers_}) {
    if (!(c->parkedPasses_ & m->pass)) continue;
    auto at = std::lower_bound(m->list.begin(), m->list.end(), c, [](const Component* a, const Component* b) {
      return a->registration_ < b->registration_;
    });
    m->list.insert(at, c);
    if (walking_ == m) {
      // Keeps a running walk on its current component. At index 5 with mark 40, putting back
      // number 12 shifts the index to 6; putting back number 50 leaves it at 5, and that component
      // is still visited in this walk.
      if (c->registration_ < walkMark_) ++walkIndex_;
      ++walkEnd_;
    }
  }
  c->parkedPasses_ = 0;
}

void SceneManager::wake(Component* c) {
  if (buildDepth_ > 0) {
    toWake_.push_back(c);
    return;
  }
  if (c->awoken_) return;
  // Set before the call, so a wake() from within Awake returns at once. Awake runs for a disabled
  // component too; OnEnable is what waits for enabled_.
  c->awoken_ = true;
  unpark(c);
  Ref<Component> alive(c);
  c->Awake();
  // Awake may have disabled, deactivated or even enabled the component itself. enabledCalled_
  // records which call came last, so that OnEnable and OnDisable alternate.
  if (alive && c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void SceneManager::setEnabledState(Component* c, bool wantEnabled) {
  // Nothing is called under an inactive object; onHierarchyActivation() reads enabled_ when it
  // becomes active.
  if (!c->owner_->activeInHierarchy()) return;
  if (wantEnabled) {
    unpark(c);
    if (!c->awoken_) {
      wake(c);
    } else if (!c->enabledCalled_) {
      c->enabledCalled_ = true;
      c->OnEnable();
    }
  } else if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void SceneManager::onHierarchyActivation(GameObject& go, bool nowActive) {
  // Snapshot: handlers may add components or children.
  std::vector<Ref<Component>> comps(go.components_.size());
  for (size_t i = 0; i < go.components_.size(); ++i) comps[i] = go.components_[i].get();
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->destroyPending_) continue;
    if (nowActive) {
      // Done for disabled components as well; the next walk simply parks those again.
      unpark(c);
      if (!c->awoken_)
        wake(c);
      else if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  std::vector<Ref<GameObject>> kids;
  for (Transform* t : go.transform().children()) kids.emplace_back(&t->gameObject());
  // A child switched off by its own flag was inactive before and stays so, hence its subtree is
  // passed over.
  for (auto& ref : kids)
    if (GameObject* child = ref.get(); child && child->activeSelf_) onHierarchyActivation(*child, nowActive);
}

GameObject* SceneManager::find(std::string_view name) const {
  for (auto& go : objects_)
    if (go->name_ == name && !go->destroyPending_ && go->activeInHierarchy()) return go.get();
  return nullptr;
}

std::vector<GameObject*> SceneManager::rootObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->transform().parent() && !go->destroyPending_) out.push_back(go.get());
  return out;
}

void SceneManager::startPending() {
  // What is added meanwhile was created this frame and starts next frame: the walk's end is
  // fixed but for what is put back.
  const int64_t now = frame();
  Members& queue = startQueue_;
  walking_ = &queue;
  walkEnd_ = static_cast<ptrdiff_t>(queue.list.size());
  for (walkIndex_ = 0; walkIndex_ < walkEnd_; ++walkIndex_) {
    Component* c = queue.list[static_cast<size_t>(walkIndex_)];
    walkMark_ = c->registration_;
    if (c->started_ || c->destroyPending_) {
      dropAtWalk(queue);
      continue;
    }
    // Stays queued without being parked, so a component gets Start in a frame after the one that
    // created it.
    if (c->createdFrame_ >= now) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      // Waits out of the queue until it is woken, enabled or activated.
      c->parkedPasses_ |= kStartPass;
      dropAtWalk(queue);
      continue;
    }
    c->started_ = true;
    // Leaves the queue before Start() runs. If Start() puts parked components back, unpark()
    // corrects the index from walkMark_ and no entry is missed or repeated.
    dropAtWalk(queue);
    c->Start();
  }
  walking_ = nullptr;
}

template <class Call>
void SceneManager::runPass(Members& members, Call call) {
  walking_ = &members;
  walkEnd_ = static_cast<ptrdiff_t>(members.list.size());
  for (walkIndex_ = 0; walkIndex_ < walkEnd_; ++walkIndex_) {
    Component* c = members.list[static_cast<size_t>(walkIndex_)];
    walkMark_ = c->registration_;
    if (c->destroyPending_) continue;  // leaves at the end of the frame
    if (!c->isActiveAndEnabled()) {
      // An inactive component costs nothing in later frames: it stays off this list until
      // enabling, activation or resume() calls unpark().
      c->parkedPasses_ |= members.pass;
      dropAtWalk(members);
      continue;
    }
    // Keeps its place in the list without being called, so Start comes before the first update of
    // any kind.
    if (!c->started_) continue;
    call(c);
    // The walk's position still holds `c`: what was put back meanwhile moved it along.
    if (c->idlePasses_ & members.pass) {
      // No parked bit is set here, so unpark() will not bring the component back into this pass.
      dropAtWalk(members);
    } else if (c->resting_) {
      // The request is used up by the pass that finds it, so a component that rests during Update
      // still gets its other passes. Becoming active or enabled again also ends the rest.
      c->resting_ = false;
      c->parkedPasses_ |= members.pass;
      dropAtWalk(members);
    }
  }
  walking_ = nullptr;
}

void SceneManager::fixedUpdate() {
  runPass(fixedMembers_, [](Component* c) { c->FixedUpdate(); });
}

void SceneManager::update() {
  runPass(updateMembers_, [](Component* c) { c->Update(); });
}

void SceneManager::lateUpdate() {
  runPass(lateMembers_, [](Component* c) { c->LateUpdate(); });
}

void SceneManager::destroyComponentNow(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // A component that was never woken gets neither call, since OnEnable cannot precede Awake.
  if (c->awoken_) c->OnDestroy();
}

// Must not run inside a pass: the sweeps below shorten the lists without correcting walkIndex_ and
// walkEnd_.
void SceneManager::flushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  bool didWork = true;
  while (didWork) {
    didWork = false;
    std::vector<Component*> comps;
    // The queue is emptied before any handler runs; what handlers add lands in the fresh queue and
    // is taken in the next round.
    comps.swap(componentDestroyQueue_);
    std::vector<Ref<Component>> compRefs(comps.begin(), comps.end());
    for (auto& ref : compRefs) {
      Component* c = ref.get();
      if (!c) continue;
      didWork = true;
      destroyComponentNow(c);
      // Fetched while `c` still exists, because erasing it from components_ below frees it.
      GameObject& owner = c->gameObject();
      dropFromRegistry(c);
      std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
      ++owner.componentsVersion_;
      owner.interfaceChanged();
    }

    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    std::vector<Ref<GameObject>> rootRefs(roots.begin(), roots.end());
    std::vector<GameObject*> doomed;
    for (auto& ref : rootRefs) {
      GameObject* go = ref.get();
      if (!go) continue;
      didWork = true;
      // Whole subtree, parents before children.
      // Parents before children, depth first.
      std::vector<GameObject*> tree;
      std::vector<GameObject*> stack{go};
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        const auto& children = g->transform().children();
        // Pushed in reverse so that the stack hands the children back in sibling order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
      }
      // OnDisable runs through the entire tree before the first OnDestroy, so no component is
      // destroyed while another in the tree is still enabled.
      for (GameObject* g : tree)
        for (auto& c : g->components_)
          if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
          }
      for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i)
          if (g->components_[i]->awoken_) g->components_[i]->OnDestroy();
      go->transform().detachFromParent();
      doomed.insert(doomed.end(), tree.begin(), tree.end());
    }
    if (!doomed.empty()) {
      // The registries are swept once for the whole batch, by address: a sweep that read each
      // entry's object would touch every live component of the scene whenever anything dies.
      std::vector<const Component*> doomedComponents;
      for (const GameObject* g : doomed)
        for (const auto& c : g->components_) doomedComponents.push_back(c.get());
      std::sort(doomedComponents.begin(), doomedComponents.end());
      std::sort(doomed.begin(), doomed.end());
      // A bit per address class screens out nearly every survivor before the search.
      auto addressBit = [](const void* p) { return uint64_t{1} << ((reinterpret_cast<uintptr_t>(p) >> 4) & 63); };
      // The bit comes from six address bits above the lowest four: 0x1230 gives 0x23, bit 35. A
      // clear bit proves that a component survives; a set one may be a coincidence and needs the
      // search.
      uint64_t doomedBits = 0;
      for (const Component* c : doomedComponents) doomedBits |= addressBit(c);
      auto isDoomed = [&](const Component* c) {
        return (doomedBits & addressBit(c)) &&
               std::binary_search(doomedComponents.begin(), doomedComponents.end(), c);
      };
      std::erase_if(components_, isDoomed);
      for (Members* m : {&startQueue_, &fixedMembers_, &updateMembers_, &lateMembers_})
        std::erase_if(m->list, isDoomed);
      std::erase_if(toWake_, isDoomed);
      // Comes last because it frees the objects and their components, after the registries have
      // let go of the pointers.
      std::erase_if(objects_, [&doomed](const auto& g) { return std::binary_search(doomed.begin(), doomed.end(), g.get()); });
    }
  }
}

void AsyncSceneLoad::onCompleted(const Object* owner, std::function<void()> action) {
  if (done_) {
    // After completion the action runs at once, unless its owner is dead. Without an owner it runs
    // in any case.
    if (!owner || owner->lifeline()->alive) action();
    return;
  }
  completed_.emplace_back(owner ? owner->lifeline() : nullptr, std::move(action));
}

void SceneManager::addScenePreparation(std::string scene, ScenePreparation step) {
  preparations_[std::move(scene)].push_back(std::move(step));
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name, bool allowActivation) {
  if (!hasScene(name)) {
    log::errorf("Scene '{}' cannot be loaded: no scene of that name", name);
    return nullptr;
  }
  // A load already under way is replaced and no longer advanced, so its handle keeps the progress
  // it had.
  async_ = std::make_shared<AsyncSceneLoad>();
  async_->scene_ = name;
  async_->allowActivation_ = allowActivation;
  return async_;
}

void SceneManager::advanceAsyncLoad() {
  if (!async_) return;
  // This copy keeps the load alive when async_ is reset below or when a step starts another load.
  std::shared_ptr<AsyncSceneLoad> load = async_;
  auto it = preparations_.find(load->scene_);
  static const std::vector<ScenePreparation> none;
  const std::vector<ScenePreparation>& steps = it == preparations_.end() ? none : it->second;
  if (load->nextStep_ < steps.size()) {
    // One step a frame, so the bar moves and a headless run replays the same frames.
    const ScenePreparation& step = steps[load->nextStep_++];
    if (step.run) step.run();
    float total = 0.f, done = 0.f;
    for (size_t i = 0; i < steps.size(); ++i) {
      total += std::max(0.f, steps[i].weight);
      if (i < load->nextStep_) done += std::max(0.f, steps[i].weight);
    }
    // Preparation fills the bar up to 0.9 and activation does the rest. With weights 1 and 3 the
    // first step gives 0.225 and the second 0.9; if all weights are zero it shows 0.9 from the
    // first step.
    load->progress_ = total > 0.f ? 0.9f * done / total : 0.9f;
    return;
  }
  load->progress_ = 0.9f;
  if (!load->allowActivation_) return;
  // Cleared before the scene is built, so that an asynchronous load started by the builder is not
  // wiped out afterwards.
  async_.reset();
  loadSceneNow(load->scene_);
  load->progress_ = 1.f;
  // Set before the callbacks, so an action that one of them registers runs immediately instead of
  // joining a list already taken.
  load->done_ = true;
  auto callbacks = std::move(load->completed_);
  for (auto& [life, action] : callbacks)
    if (!life || life->alive) action();
}

void SceneManager::endOfFrame() {
  flushDestroyed();
  advanceAsyncLoad();
  if (!pendingScene_.empty()) {
    std::string name;
    // Emptied before the build, so a loadScene() call made while building is kept for the end of
    // the next frame.
    name.swap(pendingScene_);
    loadSceneNow(name);
  }
}

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its builder but keeps its place in the build order.
  if (builders_.find(name) == builders_.end()) buildOrder_.push_back(name);
  builders_[std::move(name)] = std::move(builder);
}

std::string SceneManager::sceneAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) return {};
  return buildOrder_[static_cast<size_t>(buildIndex)];
}

bool SceneManager::hasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    log::errorf("Scene '{}' cannot be loaded: no scene of that name", name);
    return false;
  }
  // Only noted here and carried out by endOfFrame(), so the caller's objects last out the frame.
  // The last request of a frame wins.
  pendingScene_ = name;
  return true;
}

void SceneManager::unloadScene() {
  for (auto& go : objects_)
    if (!go->persistent_ && !go->transform().parent() && !go->destroyPending_) {
      markDestroy(*go);
      destroyQueue_.push_back(go.get());
      go->interfaceChanged();
    }
  flushDestroyed();
}

bool SceneManager::loadSceneNow(std::string_view name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    log::errorf("Scene '{}' cannot be loaded: no scene of that name", name);
    return false;
  }
  unloadScene();
  activeScene_ = it->first;
  ++generation_;
  // Opened after the old scene has gone, so its OnDestroy calls are over. What the builder creates
  // wakes when this scope closes on return, with the scene complete.
  BuildScope scope(*this);
  it->second(*this);
  return true;
}

}  // namespace mb
