// ShaderProgram: a linked GL program built from GLSL ES 3.00 sources. The version line and default
// precisions are prepended here, and fit both GL ES 3.0 and the desktop GL 3.3 core fallback.
// Both the compile and the link log are checked: with Mesa's shader cache a bad compile may only
// show at link time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/gl/gl_api.h"

namespace engine::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false, with the driver's log written as an error, if either step fails.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  bool IsValid() const { return _program != 0; }
  void Use() const;

  GLint Location(const char* uniform);  // -1 when it has none; cached by the name's address (pass literals)
  void Set(const char* uniform, float value);
  void Set(const char* uniform, int value);
  void Set(const char* uniform, Vec2 value);
  void Set(const char* uniform, Vec3 value);
  void Set(const char* uniform, Vec4 value);
  void Set(const char* uniform, const Mat4& value);

 private:
  GLuint Compile(GLenum stage, std::string_view source);
  GLuint _program = 0;
  std::string _name;
  std::unordered_map<const char*, GLint> _locations;
};

}  // namespace engine::gl
