// Object: the base of scene objects and components. Every object gets a process-wide id that is never
// reused; Ref<T> (engine/core/ref.h) holds ids, so a reference to a removed object tests as not live
// instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

using ObjectId = std::uint64_t;

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object with a new id
  Object& operator=(const Object&);  // keeps this object's id
  virtual ~Object();

  ObjectId Id() const { return _id; }  // unique for the process' whole run; never 0

  static Object* Find(ObjectId id);    // the live object with this id, or nullptr
  static std::size_t LiveCount();      // objects alive now (tests use it to find leaks)

 private:
  ObjectId _id;
};

}  // namespace engine
