// Material: a shader by name and the values it draws with. "Standard" is the lit shader; its colour
// properties "_Color" (albedo, alpha below 1 draws blended) and "_EmissionColor" hold sRGB values, as the
// game computes colours; its float properties are "_Glossiness" (0 rough .. 1 mirror) and "_Metallic".
// The renderer converts colours to linear light for lighting (engine/render/gl/renderer.h).
//
// Materials are shared: many renderers draw with one MaterialRef. A copy is a new, independent material
// (MeshRenderer::material() makes such a per-renderer instance).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  static constexpr std::string_view kStandard = "Standard";  // the lit shader

  static MaterialRef Create(std::string_view shaderName);  // a shared material with the shader's defaults
  explicit Material(std::string_view shaderName);
  Material(const Material& other);  // an independent copy with its own id, named "<name> (Instance)"
  Material& operator=(const Material&) = delete;

  std::string name;  // for logs and statistics

  const std::string& ShaderName() const { return _shader; }  // as given; unknown names draw as "Standard"
  std::uint64_t Id() const { return _id; }                   // unique for the run; the draw order groups by it
  std::uint64_t Revision() const { return _revision; }       // changes with every property change

  void SetColor(std::string_view property, Color color);           // adds the property if it is new
  Color GetColor(std::string_view property) const;                 // black, with a warning, when it has none
  void SetFloat(std::string_view property, float value);           // adds the property if it is new
  float GetFloat(std::string_view property) const;                 // 0, with a warning, when it has none
  bool HasProperty(std::string_view property) const;               // a colour or float of that name exists
  Color ColorOr(std::string_view property, Color fallback) const;  // quietly falls back (the renderer's read)
  float FloatOr(std::string_view property, float fallback) const;  // quietly falls back

  bool IsTransparent() const;  // "_Color" alpha below 1: drawn blended, after the opaque objects

 private:
  template <class T>
  struct Property {
    std::string name;
    T value;
  };
  template <class T>
  static const T* Find(const std::vector<Property<T>>& list, std::string_view property);

  std::string _shader;
  std::uint64_t _id;
  std::uint64_t _revision = 1;
  std::vector<Property<Color>> _colors;
  std::vector<Property<float>> _floats;
};

}  // namespace engine
