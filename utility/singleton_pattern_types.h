// The creation policies of SingletonPattern<T, Pattern> (utility/singleton_pattern.h). Only their identity
// matters: they carry no members.
#pragma once

namespace Tarvo::Utility::SingletonPattern {

// The base of every policy; never instantiated.
class Types {
 public:
  virtual ~Types() = 0;  // abstract
};
inline Types::~Types() = default;

class AutoCreate : public Types {};   // Instance creates the component when none is registered
class PreExisting : public Types {};  // Instance only finds a component placed in the scene

}  // namespace Tarvo::Utility::SingletonPattern
