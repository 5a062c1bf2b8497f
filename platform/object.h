#pragma once
// Liveness of engine objects and the weak reference the whole game holds them by.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace mb {

// Shared by an object and every Ref to it; cleared when the object is really destroyed.
struct Lifeline {
  bool alive = true;
};

// Base of everything a Ref can point at (game objects and components).
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeline_->alive = false; }

  // Unique for the whole run; never reused.
  uint64_t instanceId() const { return id_; }
  const std::shared_ptr<const Lifeline>& lifeline() const { return lifelineView_; }

 protected:
  Object() : id_(nextId()), lifeline_(std::make_shared<Lifeline>()), lifelineView_(lifeline_) {}

 private:
  static uint64_t nextId() {
    static uint64_t counter = 0;
    return ++counter;
  }
  uint64_t id_;
  std::shared_ptr<Lifeline> lifeline_;
  std::shared_ptr<const Lifeline> lifelineView_;
};

// A reference that reads as empty once its target has been destroyed (including by a
// scene reload). Holding one never keeps the target alive.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->lifeline() : nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const Lifeline> life_;
};

}  // namespace mb
