#pragma once
// Scene objects: GameObject with a Transform hierarchy, components and their lifecycle,
// deferred destruction, prefabs, and scenes loaded by name.
//
// Lifecycle of a component:
//   Awake      at creation (for an object created inactive: when it first becomes active;
//              for prefab and scene builds: once the whole build is done)
//   OnEnable   after Awake and at every later activation
//   Start      one frame after creation, before its first FixedUpdate / Update
//   FixedUpdate, Update, LateUpdate  every fixed step / frame while active and enabled
//   OnDisable  at deactivation and before destruction
//   OnDestroy  at the end of the frame in which it was destroyed (only if it ever woke)
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object.h"

namespace mb {

class Component;
class Engine;
class GameObject;
class SceneManager;
class Transform;

// A readable class name for log lines ("There is more than one ShopManager in the scene.").
std::string demangledTypeName(const std::type_info& type);
template <class T>
std::string typeName() {
  return demangledTypeName(typeid(T));
}

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // Destroyed this frame, gone at its end.
  bool destroyPending() const { return destroyPending_; }

  // Delayed and repeating calls owned by this component, on game time.
  void Invoke(std::string_view name, float delay, std::function<void()> action);
  void InvokeRepeating(std::string_view name, float delay, float period,
                       std::function<void()> action);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Shortcuts to the running engine.
  Engine& engine() const;

  // Interface components (UiComponent) say so at construction, so that the layout pass tells
  // them apart from the rest without a cast.
  bool isInterface() const { return interface_; }

 protected:
  Component() = default;
  void markInterface() { interface_ = true; }

  // False for kinds that never take Start, FixedUpdate, Update or LateUpdate: the frame's
  // passes then skip them (most of a scene's components are transforms and renderers).
  virtual bool takesFrameCalls() const { return true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults do nothing and tell the frame pass so: a component whose kind leaves one of
  // these alone is dropped from that pass after its first call. An override therefore has no
  // reason to call them (and must not: it would drop itself from the pass).
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Once, when the run ends (the window closed, the script or the bot finished, a signal):
  // the last chance to write what must outlive the process. Only woken components get it.
  virtual void OnApplicationQuit() {}

  // From FixedUpdate, Update or LateUpdate: nothing to do until resume() is called, so that
  // pass leaves the component out meanwhile (a stopped effect costs nothing a frame).
  void rest() { resting_ = true; }
  // Back in the passes it rested from, in its place; a no-op unless it rests.
  void resume();

 private:
  friend class GameObject;
  friend class SceneManager;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
  bool interface_ = false;
  bool resting_ = false;  // asked to rest during the call being made
  // Frame passes whose default ran (SceneManager::Pass bits): the pass drops the component.
  uint8_t idlePasses_ = 0;
  // Passes (and the start queue) it was taken out of while inactive or disabled; it goes
  // back when it is enabled, activated or woken.
  uint8_t parkedPasses_ = 0;
  uint64_t registration_ = 0;  // order of registration with the scene, which the passes keep
  int64_t createdFrame_ = 0;
};

class Transform final : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  // Direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& other) const;

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
  }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = quatFromEuler(degrees);
    touch();
  }

  // Change stamps let systems that mirror world poses (physics) skip what did not move:
  // every change of any transform takes the next value of one counter.
  static uint64_t changeEpoch() { return epoch_; }
  // The latest stamp of this transform and its parents.
  uint64_t changeStamp() const {
    uint64_t s = stamp_;
    for (const Transform* p = parent_; p; p = p->parent_) s = s > p->stamp_ ? s : p->stamp_;
    return s;
  }

  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  // World scale, ignoring any skew from rotated, non-uniformly scaled parents.
  glm::vec3 lossyScale() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const;

  // Local +z, +x and +y axes in world space.
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  void rotate(const glm::vec3& localEulerDegrees);

 protected:
  bool takesFrameCalls() const override { return false; }

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Animator;
  void detachFromParent();
  // Every change of the pose stamps it and tells an interface tree that its layout moved.
  void touch();
  // For rotations that already are what setLocalRotation would store (a normalized value
  // normalized once more, as the animator keeps for its poses).
  void setStoredLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    touch();
  }

  static inline uint64_t epoch_ = 0;
  uint64_t stamp_ = ++epoch_;
  // The world matrices as last worked out, and the change stamp of this transform and its
  // parents then: a later change anywhere up the chain takes a newer stamp. (The product is
  // kept whole rather than built from the parent's, which would round differently.)
  mutable uint64_t worldStamp_ = 0;
  mutable uint64_t inverseStamp_ = 0;
  mutable glm::mat4 world_{1.f};
  mutable glm::mat4 inverse_{1.f};
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool inInterfaceTree_ = false;  // its object's mark, kept beside the pose
};

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  // This object and every parent active; kept up to date by setActive and setParent, since
  // the frame's passes ask it of every component.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Hidden holders are engine-made objects that tools and dumps leave out.
  bool hidden() const { return hidden_; }
  // Kept across scene loads (only a root object can be; children follow their root).
  bool persistent() const { return persistent_; }
  bool destroyPending() const { return destroyPending_; }

  Transform& transform() const { return *transform_; }
  SceneManager& scenes() const { return *scenes_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }

  // First component of type T on this object (including disabled ones).
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  // This object first, then its children depth-first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visitHierarchy(includeInactive, [&](const GameObject& go) {
      if (!found) found = go.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visitHierarchy(includeInactive, [&](const GameObject& go) {
      for (T* t : go.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object, then its parents.
  template <class T>
  T* getComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Objects that are, or once were, in a tree with an interface component: every change the
  // interface's layout reads (activation, components, children, pose) is reported to the
  // listener, which the interface sets. Every object under an interface component has the
  // mark; one that leaves such a tree keeps it (a report then finds nothing to redo).
  bool inInterfaceTree() const { return interfaceTree_; }
  using InterfaceListener = void (*)(GameObject&);
  static void setInterfaceListener(InterfaceListener listener) { interfaceListener_ = listener; }
  // Reports a change of this object to the interface, when it is in an interface tree.
  void interfaceChanged() {
    if (interfaceTree_ && interfaceListener_) interfaceListener_(*this);
  }
  // Moves on whenever a component is added to or removed from this object, so that a lookup
  // over components() can be kept until then.
  uint32_t componentsVersion() const { return componentsVersion_; }

 private:
  friend class SceneManager;
  friend class Component;
  friend class Transform;
  explicit GameObject(SceneManager& scenes, std::string name);

  void attach(std::unique_ptr<Component> c);
  // Visits this object and its descendants until `visit` returns false.
  void visitHierarchy(bool includeInactive,
                      const std::function<bool(const GameObject&)>& visit) const;
  bool walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
  // Recomputes activeInHierarchy_ here and below, after activeSelf_ or the parent changed.
  void refreshActiveInHierarchy();
  // Marks this object and everything below it as part of an interface tree.
  void markInterfaceTree();

  SceneManager* scenes_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and all its parents
  bool hidden_ = false;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool interfaceTree_ = false;
  static inline InterfaceListener interfaceListener_ = nullptr;
  Transform* transform_ = nullptr;
  uint32_t componentsVersion_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// An authored record and the function that builds a fresh object tree from it.
// "Configure the template, then clone it": change `record`, then instantiate.
template <class Record>
class Prefab {
 public:
  using Builder = std::function<GameObject*(SceneManager&, const Record&)>;
  Prefab() = default;
  Prefab(Record record, Builder builder) : record(std::move(record)), builder_(std::move(builder)) {}

  Record record;
  bool valid() const { return static_cast<bool>(builder_); }

  GameObject* instantiate(SceneManager& scenes, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr) const;
  GameObject* instantiate(SceneManager& scenes, Transform* parent = nullptr) const;

 private:
  Builder builder_;
};

// A scene being prepared in the background: its preparation steps run one per frame, then
// it replaces the current scene once activation is allowed.
class AsyncSceneLoad {
 public:
  const std::string& sceneName() const { return scene_; }
  // Grows to 0.9 as the preparation runs and stays there while activation is held; 1 once
  // the scene has replaced the old one.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  // Runs once the new scene is in place; skipped when `owner` has died by then (as a loading
  // screen's components do in the switch).
  void onCompleted(const Object* owner, std::function<void()> action);

 private:
  friend class SceneManager;
  std::string scene_;
  size_t nextStep_ = 0;
  float progress_ = 0.f;
  bool done_ = false;
  bool allowActivation_ = true;
  std::vector<std::pair<std::shared_ptr<const Lifeline>, std::function<void()>>> completed_;
};

// Work a scene needs before it can be built (authored data, generated meshes, glyphs...).
struct ScenePreparation {
  std::string name;
  float weight = 1.f;  // share of the progress bar
  std::function<void()> run;
};

class SceneManager {
 public:
  using SceneBuilder = std::function<void(SceneManager&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  // Disables, destroys and frees every object, persistent ones included (the engine's end).
  void destroyAll();

  Engine& engine() const { return *engine_; }

  // --- objects
  GameObject* create(std::string name, Transform* parent = nullptr);
  // An unnamed-by-default holder object that dumps leave out; it belongs to the scene.
  GameObject* createHidden(std::string name = "");
  // Marks `go`'s root object to survive scene loads.
  void dontDestroyOnLoad(GameObject& go);
  // Destroys at the end of this frame, or `delay` seconds of game time from now.
  void destroy(GameObject* go, float delay = 0.f);
  void destroy(Component* c, float delay = 0.f);

  // While a build scope is open, new components wake only when the outermost scope
  // closes, so that a builder can add every part before any of them runs.
  class BuildScope {
   public:
    explicit BuildScope(SceneManager& s);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    SceneManager& scenes_;
  };

  // --- queries (creation order; destroyed and hidden objects included only where said)
  GameObject* find(std::string_view name) const;  // active objects only
  std::vector<GameObject*> rootObjects() const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending_ &&
                                         (includeInactive || c->gameObject().activeInHierarchy()))
        out.push_back(t);
    return out;
  }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending_ &&
                                         (includeInactive || c->gameObject().activeInHierarchy()))
        return t;
    return nullptr;
  }
  size_t objectCount() const { return objects_.size(); }

  // --- scenes
  // Scenes are numbered in the order they are registered (their build index, from 0).
  void registerScene(std::string name, SceneBuilder builder);
  // Name of the scene with that build index, or empty.
  std::string sceneAt(int buildIndex) const;
  bool hasScene(std::string_view name) const;
  // Replaces the scene at the end of this frame; objects kept across loads survive.
  // Returns false (logged) for an unknown name.
  bool loadScene(std::string_view name);
  bool reloadScene() { return loadScene(activeScene_); }
  // Replaces the scene now; for start-up and tests, never from inside a frame.
  bool loadSceneNow(std::string_view name);
  // Preparation steps run by every asynchronous load of `scene`, in the order added.
  void addScenePreparation(std::string scene, ScenePreparation step);
  // Starts preparing `name` (replacing any load in progress); null (logged) for an unknown name.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name, bool allowActivation = true);
  const std::shared_ptr<AsyncSceneLoad>& asyncLoad() const { return async_; }
  const std::string& activeScene() const { return activeScene_; }
  const std::string& pendingScene() const { return pendingScene_; }
  // Number of completed loads; a Ref taken before a load can be compared against it.
  int sceneGeneration() const { return generation_; }

  // Tells every live, woken component that the application is quitting; only the first call
  // of a run does anything.
  void applicationQuit();
  bool quitting() const { return quitBroadcast_; }

  // --- frame steps, in the order the engine calls them
  void startPending();  // Start for everything created before this frame
  void fixedUpdate();
  void update();
  void lateUpdate();
  void endOfFrame();  // deferred destruction, a step of an async load, a pending scene load

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void registerComponent(Component* c);
  void wake(Component* c);
  void setEnabledState(Component* c, bool wantEnabled);
  void onHierarchyActivation(GameObject& go, bool nowActive);
  void markDestroy(GameObject& go);
  void flushDestroyed();
  void destroyObjectNow(GameObject* go);
  void destroyComponentNow(Component* c);
  void unloadScene();
  int64_t frame() const;

  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every object, creation order
  std::vector<Component*> components_;                 // every live component, creation order
  // The frame passes' members, each in creation order: every component that takes frame
  // calls, until its kind turns out to leave that pass's call alone. The start queue holds
  // those not started yet.
  enum Pass : uint8_t { kFixedPass = 1, kUpdatePass = 2, kLatePass = 4, kStartPass = 8 };
  struct Members {
    Pass pass;
    std::vector<Component*> list;  // by registration order
  };
  template <class Call>
  void runPass(Members& members, Call call);
  // Takes the component at the walk's position out of the list being walked.
  void dropAtWalk(Members& members);
  // Puts a parked component back in the lists it left, in its place by registration order.
  void unpark(Component* c);
  void dropFromRegistry(const Component* c);
  Members startQueue_{kStartPass, {}};
  Members fixedMembers_{kFixedPass, {}};
  Members updateMembers_{kUpdatePass, {}};
  Members lateMembers_{kLatePass, {}};
  // The list a pass is walking and where it is: a component put back behind the one being
  // visited (registered before it) moves the walk on by one, so that it waits for the next
  // pass; every one put back lies within the walk's end (only what is created meanwhile waits).
  const Members* walking_ = nullptr;
  ptrdiff_t walkIndex_ = 0;
  ptrdiff_t walkEnd_ = 0;
  uint64_t walkMark_ = 0;  // registration of the component being visited
  uint64_t registrations_ = 0;
  std::vector<Component*> toWake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  int buildDepth_ = 0;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::vector<std::string> buildOrder_;
  std::map<std::string, std::vector<ScenePreparation>, std::less<>> preparations_;
  std::shared_ptr<AsyncSceneLoad> async_;
  void advanceAsyncLoad();
  std::string activeScene_;
  std::string pendingScene_;
  int generation_ = 0;
  bool quitBroadcast_ = false;
};

inline void Transform::touch() {
  stamp_ = ++epoch_;
  // Known here, so that the poses of a crowd's bones never reach for their objects.
  if (inInterfaceTree_) gameObject().interfaceChanged();
}

template <class Record>
GameObject* Prefab<Record>::instantiate(SceneManager& scenes, const glm::vec3& position,
                                        const glm::quat& rotation, Transform* parent) const {
  if (!builder_) return nullptr;
  SceneManager::BuildScope scope(scenes);
  GameObject* go = builder_(scenes, record);
  if (!go) return nullptr;
  if (parent) go->transform().setParent(parent, false);
  go->transform().setPosition(position);
  go->transform().setRotation(rotation);
  return go;
}

template <class Record>
GameObject* Prefab<Record>::instantiate(SceneManager& scenes, Transform* parent) const {
  if (!builder_) return nullptr;
  SceneManager::BuildScope scope(scenes);
  GameObject* go = builder_(scenes, record);
  if (go && parent) go->transform().setParent(parent, false);
  return go;
}

}  // namespace mb
