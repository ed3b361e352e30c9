// Fresh<T>: private run-time state of a component that a copy does not inherit.
// Copying a scene object copies every component field; fields wrapped in Fresh start in the copy with
// the value they were initialised with, as in a newly made component (a copied pin is not "held").
#pragma once

#include <utility>

namespace engine {

template <class T>
class Fresh {
 public:
  Fresh() = default;
  Fresh(T initial) : _initial(initial), _value(std::move(initial)) {}  // NOLINT: reads like a plain field
  Fresh(const Fresh& other) : _initial(other._initial), _value(other._initial) {}
  Fresh& operator=(const Fresh& other) {
    _initial = other._initial;
    _value = other._initial;
    return *this;
  }
  Fresh& operator=(T value) {
    _value = std::move(value);
    return *this;
  }

  T& operator*() { return _value; }
  const T& operator*() const { return _value; }
  T* operator->() { return &_value; }
  const T* operator->() const { return &_value; }
  operator const T&() const { return _value; }  // NOLINT: reads like a plain field
  T& Get() { return _value; }
  const T& Get() const { return _value; }

 private:
  T _initial{};
  T _value{};
};

}  // namespace engine
