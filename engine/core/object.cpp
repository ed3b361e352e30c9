/*
 * Gives objects their ids and keeps the table that maps an id back to its address: construction
 * adds an entry, destruction removes it, so Find misses once the object is gone.
 */
#include "engine/core/object.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Objects are made and destroyed on the frame-loop thread only; the table needs no lock.
std::unordered_map<ObjectId, Object*>& Table() {
  static std::unordered_map<ObjectId, Object*> table;
  return table;
}

// Counts up before returning, so the first id is 1 and 0 can mean an empty Ref.
ObjectId NextId() {
  static ObjectId next = 0;
  return ++next;
}

}  // namespace

Object::Object() : _id(NextId()) { Table().emplace(_id, this); }
Object::Object(const Object&) : _id(NextId()) { Table().emplace(_id, this); }
Object& Object::operator=(const Object&) { return *this; }
Object::~Object() { Table().erase(_id); }

Object* Object::Find(ObjectId id) {
  auto& table = Table();
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

std::size_t Object::LiveCount() { return Table().size(); }

namespace detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n  %s\n", file, line, condition, message);
  // abort runs no destructors, so the file is closed by hand.
  log::CloseFile();
  std::abort();
}
}  // namespace detail

}  // namespace engine
