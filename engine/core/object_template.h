// ObjectTemplate: a scene-object tree kept outside every scene (a pin, a row, a peg), copied into a scene
// with Runtime::Instantiate. Its objects run no steps; its components only hold the values the copies get.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class ObjectTemplate {
 public:
  explicit ObjectTemplate(std::string name);   // a template with an empty root object of that name
  ~ObjectTemplate();
  ObjectTemplate(const ObjectTemplate&) = delete;
  ObjectTemplate& operator=(const ObjectTemplate&) = delete;

  SceneObject& Root() const { return *_root; }            // the template's root object
  SceneObject& AddChild(SceneObject& parent, std::string name);  // builds the tree; parent must be in it

 private:
  std::unique_ptr<SceneObject> _root;
};

using TemplateRef = std::shared_ptr<ObjectTemplate>;
inline TemplateRef MakeTemplate(std::string name) { return std::make_shared<ObjectTemplate>(std::move(name)); }

// Maps the objects and components of a copied tree to their copies (see Component::RemapReferences).
class CopyMap {
 public:
  void Add(const Object& original, Object& copy) { _map[original.Id()] = &copy; }
  Object* Find(ObjectId original) const {  // the copy of an original inside the tree, or nullptr
    auto it = _map.find(original);
    return it == _map.end() ? nullptr : it->second;
  }
  template <class T>
  void Remap(Ref<T>& ref) const {  // a reference into the original tree now names the copy
    if (Object* copy = Find(ref.Id())) ref = Ref<T>(static_cast<T*>(copy));
  }

 private:
  std::unordered_map<ObjectId, Object*> _map;
};

}  // namespace engine
