#include "engine/render/gl/shader_program.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// GLSL ES 3.00 and GLSL 3.30 accept the same bodies; only the version line differs. The shadow
// sampler has no default precision in ES fragment shaders.
std::string Header() {
  // The version has to be the first thing in the source, which is why it is prepended: the raw
  // string bodies begin with a line break.
  std::string header = IsEs() ? "#version 300 es\n" : "#version 330 core\n";
  header += "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  return header;
}

// The reported length includes the closing zero. At least one character is kept, so an absent log
// yields an empty string, and going through c_str() drops the terminator from the result.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  GetShaderInfoLog(shader, length, nullptr, text.data());
  return text.c_str();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  GetProgramInfoLog(program, length, nullptr, text.data());
  return text.c_str();
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_program != 0 && IsLoaded()) DeleteProgram(_program);
}

// A stage is compiled without asking whether it compiled: in a browser each question waits for the GPU process to
// get that far, so the one question asked is whether the program links, and only a program that does not link has
// its stages asked (for the log that says why).
GLuint ShaderProgram::Compile(GLenum stage, std::string_view source) {
  const std::string header = Header();
  const GLchar* parts[2] = {header.c_str(), source.data()};
  const GLint lengths[2] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
  const GLuint shader = CreateShader(stage);
  ShaderSource(shader, 2, parts, lengths);
  CompileShader(shader);
  return shader;
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
  _name = name;
  _locations.clear();
  if (_program != 0) DeleteProgram(_program);
  _program = 0;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  const GLuint program = CreateProgram();
  AttachShader(program, vertex);
  AttachShader(program, fragment);
  LinkProgram(program);
  GLint ok = GL_FALSE;
  GetProgramiv(program, GL_LINK_STATUS, &ok);
  bool compiled = true;
  if (ok != GL_TRUE) {
    for (const GLuint shader : {vertex, fragment}) {
      GLint stageOk = GL_FALSE;
      GetShaderiv(shader, GL_COMPILE_STATUS, &stageOk);
      if (stageOk == GL_TRUE) continue;
      compiled = false;
      log::Error("[Renderer] shader " + _name + (shader == vertex ? " (vertex)" : " (fragment)") +
                 " does not compile: " + ShaderLog(shader));
    }
  }
  DeleteShader(vertex);  // the program keeps them alive as long as it needs them
  DeleteShader(fragment);
  if (ok != GL_TRUE) {
    if (compiled) log::Error("[Renderer] shader " + _name + " does not link: " + ProgramLog(program));
    DeleteProgram(program);
    return false;
  }
  _program = program;
  return true;
}

void ShaderProgram::Use() const {
  UseProgram(_program);
}

// A missing uniform is cached as -1 too, so the driver is asked once per key. GL silently ignores
// writes to -1, which lets callers set uniforms the linker dropped.
GLint ShaderProgram::Location(const char* uniform) {
  auto it = _locations.find(uniform);
  if (it != _locations.end()) return it->second;
  const GLint location = GetUniformLocation(_program, uniform);
  _locations.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, float value) {
  Uniform1f(Location(uniform), value);
}
void ShaderProgram::Set(const char* uniform, int value) {
  Uniform1i(Location(uniform), value);
}
void ShaderProgram::Set(const char* uniform, Vec2 value) {
  Uniform2f(Location(uniform), value.x, value.y);
}
void ShaderProgram::Set(const char* uniform, Vec3 value) {
  Uniform3f(Location(uniform), value.x, value.y, value.z);
}
void ShaderProgram::Set(const char* uniform, Vec4 value) {
  Uniform4f(Location(uniform), value.x, value.y, value.z, value.w);
}
// GL_FALSE means no transposing: glm stores its matrices by column, as GL expects.
void ShaderProgram::Set(const char* uniform, const Mat4& value) {
  UniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
