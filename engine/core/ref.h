// Ref<T>: a reference to a scene object or component by id. It tests as not live once its target has
// been destroyed (for a scene object: after the end-of-frame removal flush), so it never dangles.
#pragma once

#include "engine/core/assert.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : _id(target ? target->Id() : 0) {}  // NOLINT: a pointer converts like in plain code
  Ref(T& target) : _id(target.Id()) {}                // NOLINT

  T* Get() const {  // the target, or nullptr when it is gone
    if (_id == 0) return nullptr;
    return static_cast<T*>(Object::Find(_id));
  }
  bool IsLive() const { return Get() != nullptr; }  // whether the target still exists
  explicit operator bool() const { return IsLive(); }
  T* operator->() const {
    T* target = Get();
    ENGINE_ASSERT(target, "Ref used after its target was destroyed: test it with IsLive() first");
    return target;
  }
  T& operator*() const { return *operator->(); }
  ObjectId Id() const { return _id; }
  void Reset() { _id = 0; }
  friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }

 private:
  ObjectId _id = 0;
};

}  // namespace engine
