#pragma once
// The lazy single-instance accessor: finds the one T in the scene, or makes a hidden
// holder for it, so Instance() never comes back empty while an engine runs.
#include "platform/engine.h"
#include "platform/log.h"

template <class T>
class SceneSingleton : public mb::Component {
 public:
  static T* Instance() {
    if (!instance_) {
      mb::SceneManager& scenes = mb::Engine::get().scenes();
      const std::vector<T*> found = scenes.findObjectsOfType<T>();
      if (!found.empty()) {
        instance_ = found.front();
        if (found.size() > 1)
          mb::log::error("There is more than one " + mb::typeName<T>() + " in the scene.");
      }
      if (!instance_) instance_ = scenes.createHidden()->template addComponent<T>();
    }
    return instance_.get();
  }

 private:
  static inline mb::Ref<T> instance_;
};
