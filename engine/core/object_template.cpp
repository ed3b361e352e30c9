/*
 * Builds a scene-object tree that belongs to no runtime, hence the nullptr given to each
 * SceneObject; every parent owns its children, so destroying the root frees the tree.
 */
#include "engine/core/object_template.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string name) : _root(new SceneObject(std::move(name), nullptr)) {}

ObjectTemplate::~ObjectTemplate() = default;

SceneObject& ObjectTemplate::AddChild(SceneObject& parent, std::string name) {
  ENGINE_ASSERT(&parent == _root.get() || parent.IsDescendantOf(*_root),
                "ObjectTemplate::AddChild: the parent must belong to this template");
  auto child = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
  child->_parent = &parent;
  // Taken before the move empties child.
  SceneObject& ref = *child;
  parent._children.push_back(std::move(child));
  return ref;
}

}  // namespace engine
