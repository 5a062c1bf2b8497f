#pragma once
// The self-registering single-instance accessor: the first T to wake becomes the
// instance; any later one removes its own component at once.
#include "platform/engine.h"
#include "platform/log.h"

template <class T>
class SingletonComponent : public mb::Component {
 public:
  static T* Instance() { return CreateInstance(); }

  static T* CreateInstance() {
    if (instance_) return instance_.get();
    if (!mb::Engine::exists()) {
      const std::string name = mb::typeName<T>();
      mb::log::warn("Can't find singleton object: " + name);
      mb::log::error("Can't create singleton object: " + name);
      return nullptr;
    }
    mb::SceneManager& scenes = mb::Engine::get().scenes();
    if (T* found = scenes.findObjectOfType<T>()) {
      instance_ = found;
      return found;
    }
    const std::string name = mb::typeName<T>();
    mb::log::info("Create singleton object: " + name);
    T* made = scenes.create(name)->template addComponent<T>();
    if (!instance_) instance_ = made;
    return instance_.get();
  }

  static bool IsInstantiated() { return static_cast<bool>(instance_); }

  // Keeps the instance's object across scene loads.
  void KeepAcrossScenes() {
    if (T* inst = instance_.get()) inst->gameObject().scenes().dontDestroyOnLoad(inst->gameObject());
  }

 protected:
  // Runs once, in the component that became the instance.
  virtual void OnInstanceCreated() {}

  void Awake() final { CheckInstance(); }

 private:
  void CheckInstance() {
    T* self = static_cast<T*>(this);
    // CreateInstance registers its new component before that component wakes (a scene
    // being built wakes its objects at the end): it is the instance all the same.
    if (!instance_ || instance_.get() == self) {
      instance_ = self;
      OnInstanceCreated();
    } else if (instance_.get() != self) {
      gameObject().scenes().destroy(this);
    }
  }

  static inline mb::Ref<T> instance_;
};
