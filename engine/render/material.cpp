/*
 * Keeps a material's values in two lists, one of colours and one of floats, searched linearly by
 * name. Setters overwrite the matching entry or append a new one, and raise the revision either
 * way. The readers share one lookup and differ in what a miss does: a warning and a fixed value,
 * or the caller's fallback. Each constructed material, copies included, takes a fresh id from one
 * counter.
 */
#include "engine/render/material.h"

#include <atomic>

#include "engine/core/log.h"

namespace engine {

namespace {

// Increments before returning, so ids start at 1; the atomic keeps them unique when threads create
// materials at once.
std::uint64_t NextMaterialId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

}  // namespace

// The pointer aims into the vector, so a later append may leave it dangling; the callers here read
// it at once.
template <class T>
const T* Material::Find(const std::vector<Property<T>>& list, std::string_view property) {
  for (const auto& entry : list)
    if (entry.name == property) return &entry.value;
  return nullptr;
}

MaterialRef Material::Create(std::string_view shaderName) {
  return std::make_shared<Material>(shaderName);
}

Material::Material(std::string_view shaderName) : name(shaderName), _shader(shaderName), _id(NextMaterialId()) {
  if (shaderName == kStandard) {
    _colors = {{"_Color", Color::White()}, {"_EmissionColor", Color::Black()}};
    _floats = {{"_Glossiness", 0.5f}, {"_Metallic", 0.0f}};
  }
}

// The revision is not copied but starts again at 1; the new id already tells the two apart.
Material::Material(const Material& other)
    : name(other.name + " (Instance)"),
      _shader(other._shader),
      _id(NextMaterialId()),
      _colors(other._colors),
      _floats(other._floats) {}

void Material::SetColor(std::string_view property, Color color) {
  ++_revision;
  for (auto& entry : _colors) {
    if (entry.name == property) {
      entry.value = color;
      return;
    }
  }
  _colors.push_back({std::string(property), color});
}

Color Material::GetColor(std::string_view property) const {
  if (const Color* color = Find(_colors, property)) return *color;
  log::Warning("[Material] " + name + " has no colour property " + std::string(property));
  return Color::Black();
}

void Material::SetFloat(std::string_view property, float value) {
  ++_revision;
  for (auto& entry : _floats) {
    if (entry.name == property) {
      entry.value = value;
      return;
    }
  }
  _floats.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property) const {
  if (const float* value = Find(_floats, property)) return *value;
  log::Warning("[Material] " + name + " has no float property " + std::string(property));
  return 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
  return Find(_colors, property) != nullptr || Find(_floats, property) != nullptr;
}

Color Material::ColorOr(std::string_view property, Color fallback) const {
  const Color* color = Find(_colors, property);
  return color ? *color : fallback;
}

float Material::FloatOr(std::string_view property, float fallback) const {
  const float* value = Find(_floats, property);
  return value ? *value : fallback;
}

bool Material::IsTransparent() const {
  const Color* color = Find(_colors, "_Color");
  // A material without "_Color" counts as opaque.
  return color && color->a < 1.0f;
}

}  // namespace engine
