// The GL ES 3.0 entry points the renderer uses, loaded through SDL (SDL_GL_GetProcAddress); no GL
// library is linked. Types come from <GLES3/gl3.h>. The functions live in engine::gl under their GL
// names without the prefix (gl::DrawElements), so they never clash with a GL library's own symbols.
// The same set exists in desktop GL 3.3 core, the fallback context.
#pragma once

#ifndef GL_GLES_PROTOTYPES
// A zero here keeps the header to types and constants, with no glXxx prototypes, so a direct call
// such as glClear does not compile and cannot turn into an unresolved symbol at link time. It must
// stand before the include, because the header tests the macro while it is read and switches the
// prototypes on by itself if nothing has set it. The guard lets a build pass its own value without
// a redefinition. If a source file includes <GLES3/gl3.h> before this header, the macro is already
// set and this line is skipped.
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

// X(return type, name, parameter list): every function used; add one here to use it.
#define VASKOR_GL_FUNCTIONS(X)                                                                                      \
  X(void, ActiveTexture, (GLenum texture))                                                                          \
  X(void, AttachShader, (GLuint program, GLuint shader))                                                            \
  X(void, BindBuffer, (GLenum target, GLuint buffer))                                                               \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                                     \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                                   \
  X(void, BindTexture, (GLenum target, GLuint texture))                                                             \
  X(void, BindVertexArray, (GLuint array))                                                                          \
  X(void, BlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha))                      \
  X(void, BlitFramebuffer,                                                                                          \
    (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask,       \
     GLenum filter))                                                                                                \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                             \
  X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))                       \
  X(GLenum, CheckFramebufferStatus, (GLenum target))                                                                \
  X(void, Clear, (GLbitfield mask))                                                                                 \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                                 \
  X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                                          \
  X(void, CompileShader, (GLuint shader))                                                                           \
  X(GLuint, CreateProgram, ())                                                                                      \
  X(GLuint, CreateShader, (GLenum type))                                                                            \
  X(void, CullFace, (GLenum mode))                                                                                  \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                                        \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                                              \
  X(void, DeleteProgram, (GLuint program))                                                                          \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers))                                            \
  X(void, DeleteShader, (GLuint shader))                                                                            \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                                      \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                                    \
  X(void, DepthFunc, (GLenum func))                                                                                 \
  X(void, DepthMask, (GLboolean flag))                                                                              \
  X(void, Disable, (GLenum cap))                                                                                    \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                                    \
  X(void, DrawBuffers, (GLsizei n, const GLenum* buffers))                                                          \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                             \
  X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)) \
  X(void, Enable, (GLenum cap))                                                                                     \
  X(void, EnableVertexAttribArray, (GLuint index))                                                                  \
  X(void, Finish, ())                                                                                               \
  X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint renderbuffer))        \
  X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum texTarget, GLuint texture, GLint level))  \
  X(void, FrontFace, (GLenum mode))                                                                                 \
  X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                                                \
  X(void, GenFramebuffers, (GLsizei n, GLuint * framebuffers))                                                      \
  X(void, GenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                                    \
  X(void, GenTextures, (GLsizei n, GLuint * textures))                                                              \
  X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                            \
  X(void, GetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum pname, GLint * params))    \
  X(GLenum, GetError, ())                                                                                           \
  X(void, GetIntegerv, (GLenum pname, GLint * data))                                                                \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))                        \
  X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * params))                                             \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))                          \
  X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * params))                                               \
  X(const GLubyte*, GetString, (GLenum name))                                                                       \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                                \
  X(void, LinkProgram, (GLuint program))                                                                            \
  X(void, PixelStorei, (GLenum pname, GLint param))                                                                 \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                                           \
  X(void, ReadBuffer, (GLenum source))                                                                              \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels))           \
  X(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei width, GLsizei height))                       \
  X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height))                                               \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths))         \
  X(void, TexImage2D,                                                                                               \
    (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format,  \
     GLenum type, const void* pixels))                                                                              \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                                \
  X(void, TexSubImage2D,                                                                                            \
    (GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,       \
     const void* pixels))                                                                                           \
  X(void, Uniform1f, (GLint location, GLfloat v0))                                                                  \
  X(void, Uniform1i, (GLint location, GLint v0))                                                                    \
  X(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1))                                                      \
  X(void, Uniform2i, (GLint location, GLint v0, GLint v1))                                                          \
  X(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                                          \
  X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))                              \
  X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))             \
  X(void, UseProgram, (GLuint program))                                                                             \
  X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                                      \
  X(void, VertexAttribPointer,                                                                                      \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer))             \
  X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))

namespace engine::gl {

// Makes one row of the list into an extern function pointer. X(void, Clear, (GLbitfield mask))
// becomes extern void(GL_APIENTRY* Clear)(GLbitfield mask); and a row with () declares a function
// without arguments. The parameter list carries its own parentheses so that its commas stay inside
// one macro argument. GL_APIENTRY is the calling convention of the GL functions: on 32-bit Windows
// it differs from the compiler's default, and a pointer declared without it would be called with
// the wrong stack handling.
#define VASKOR_GL_DECLARE(ret, name, params) extern ret(GL_APIENTRY* name) params;
// These are declarations only, so each pointer needs exactly one definition in a source file.
// Running the same list again with another macro keeps the names and signatures in step with this
// one. A call such as gl::Clear(mask) goes through the pointer and is valid only once Load() has
// stored an address in it. The pointers are shared by the whole program and not kept per context,
// and on some platforms an address fetched for one context need not work in another, so a new
// context needs a new Load().
VASKOR_GL_FUNCTIONS(VASKOR_GL_DECLARE)
#undef VASKOR_GL_DECLARE

// Loads every function from the current context. False, with the missing names logged, if any is
// absent; then nothing may be drawn.
bool Load();
// The destructors of GlCanvas, GpuMeshCache and GpuTextureCache ask this first and return without
// a GL call when it is false, so they can be destroyed even if no context ever came up. A true
// result says that the functions can be called, not that a given object name belongs to the
// context. Names from GenBuffers and the like are plain numbers that mean something only in the
// context (or share group) that made them, so objects holding such names should be destroyed while
// that context is current.
bool IsLoaded();                      // Load() succeeded for the current context
// The entry points are the same in both cases, so the kind of context cannot be told from the
// pointers. It matters where the two differ, above all in shader text: GL ES 3.0 expects "#version
// 300 es" and a default float precision in fragment shaders, while desktop 3.3 core expects
// "#version 330 core". Desktop core also refuses attribute setup and draws with vertex array 0
// bound, which GL ES allows; code that binds its own vertex array first, as the canvas and the
// mesh cache do, works on both.
bool IsEs();                          // the context is GL ES (false: desktop GL core)
// The text is returned by value, so the caller owns it and may keep it after the context is gone,
// unlike the pointers that GetString returns, which belong to GL. Wording differs from driver to
// driver, so it suits people reading a log; code that must tell GL ES from desktop GL has IsEs()
// for that.
std::string ContextDescription();     // version and renderer strings, for the log
// GL only remembers that an error happened, not which call caused it, so a logged error may come
// from any call since the errors were last read. Thus `where` names the checkpoint, not the
// culprit: if a check after the shadow pass finds nothing and the next one after the scene pass
// does, the cause lies between the two. Reading an error with GetError also clears it. The query
// can make the driver wait for queued work, which is a reason to keep such checks out of tight
// loops.
void CheckErrors(const char* where);  // logs (once per place) any GL error pending; debug aid

}  // namespace engine::gl
