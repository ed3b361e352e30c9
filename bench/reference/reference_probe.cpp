// The reference program the renderer is measured against: its own SDL2 window with the game's context
// attributes (engine/sdl/context_attributes.h: GL ES 3.0, 24-bit depth) and the game's choice of multisampling
// (none where GL is a software rasteriser, 4× elsewhere; --samples N asks for N instead), one lit sphere and one
// cylinder, nothing of the engine. It reports what bench/render/compare.sh tabulates:
//   first_frame_ms  from --start-ns (the launch, CLOCK_REALTIME) to the first frame finished on screen
//   frame_ms        mean of the frames after the first ten, each finished (swap + glFinish)
//   peak_rss_kib    the process' peak resident memory
// --paced: each frame finished, held until its point on a 60 Hz grid (the game's own wait, engine/sdl/grid_wait.h)
// and shown then: the steadiest a program can show frames where vsync is refused.
// Usage: reference_probe [--frames N] [--start-ns T] [--paced] [--samples N]
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sdl/context_attributes.h"
#include "engine/sdl/grid_wait.h"

namespace {

// One table drives both the declarations and the loading, since the header is told to give no
// prototypes. An entry pairs a pointer type with a function name without its gl prefix, so a GL
// call newly used here needs an entry first.
#define REFERENCE_GL(X)                                                                                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
  X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLBUFFERDATAPROC, BufferData) \
      X(PFNGLCLEARPROC, Clear) X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCOMPILESHADERPROC, CompileShader)           \
          X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLCREATESHADERPROC, CreateShader)                            \
              X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLENABLEPROC, Enable)                                      \
                  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) X(PFNGLFINISHPROC, Finish)            \
                      X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                \
                          X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)  \
                              X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLSHADERSOURCEPROC, ShaderSource)            \
                                  X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)    \
                                      X(PFNGLUSEPROGRAMPROC, UseProgram)                                             \
                                          X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
                                              X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLGETSTRINGPROC, GetString)

// The pointers are null until LoadGl has run, so no GL call may come before open() has succeeded.
#define REFERENCE_DECLARE(type, name) type name = nullptr;
REFERENCE_GL(REFERENCE_DECLARE)

bool LoadGl() {
  bool ok = true;
// #name turns the entry back into the exported name: Clear is looked up as "glClear". One failed
// lookup leaves ok false for good, though the remaining entries are still fetched.
#define REFERENCE_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  ok = ok && name != nullptr;
  REFERENCE_GL(REFERENCE_LOAD)
  return ok;
}

// The #version line has to be the very first of the source, hence no line break after the opening
// parenthesis. Normals go through the model matrix itself; that suits the post's uneven scale
// because its normals are either purely radial or purely vertical, so only their length changes
// and the fragment stage normalises it.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// Diffuse and half-vector specular light, summed in linear space and then gamma-encoded. A red of
// 0.8 turned away from the light keeps 0.8 * 0.15 = 0.12, written as about 0.38. GLSL ES has no
// default float precision in this stage, so the precision line is required.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uColor;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = normalize(vec3(-0.4, 1.0, -0.5));
  vec3 h = normalize(l + normalize(uEye - vWorld));
  vec3 linear = uColor * (0.15 + max(dot(n, l), 0.0)) + vec3(0.3) * pow(max(dot(n, h), 0.0), 48.0);
  fragColor = vec4(pow(clamp(linear, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

// A plain handle: copying it copies the name, and nothing is freed when it goes out of scope. The
// GL objects live until the context is deleted.
struct Mesh {
  GLuint vertexArray = 0;
  GLsizei count = 0;
};

Mesh Upload(const std::vector<float>& vertices, const std::vector<GLushort>& indices) {
  Mesh mesh;
  GLuint buffers[2];
  GenVertexArrays(1, &mesh.vertexArray);
  BindVertexArray(mesh.vertexArray);
  GenBuffers(2, buffers);
  BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
             GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while that array is bound. The frame
  // loop can then bind the vertex array alone before drawing.
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
             GL_STATIC_DRAW);
  EnableVertexAttribArray(0);
  // A vertex is six floats, position then normal: 24 bytes apart, with the normal 12 bytes in.
  // This must match both what Revolve writes and the shader's locations 0 and 1.
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
  mesh.count = static_cast<GLsizei>(indices.size());
  return mesh;
}

// A surface of revolution about y: rings of (radius, height, normal radius, normal height).
Mesh Revolve(const std::vector<float>& rings, int segments) {
  std::vector<float> vertices;
  std::vector<GLushort> indices;
  const int ringCount = static_cast<int>(rings.size() / 4);
  for (int r = 0; r < ringCount; ++r) {
    // The seam is stored twice, at angle 0 and at the full turn, so 32 segments give 33 vertices a
    // ring and the index arithmetic below needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
      const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
      const float* ring = &rings[static_cast<std::size_t>(r) * 4];
      vertices.insert(vertices.end(), {ring[0] * std::cos(a), ring[1], ring[0] * -std::sin(a), ring[2] * std::cos(a),
                                       ring[3], ring[2] * -std::sin(a)});
    }
  }
  for (int r = 0; r + 1 < ringCount; ++r) {
    for (int s = 0; s < segments; ++s) {
      // a lies on ring r and b straight across on the next ring. Indices are 16-bit, so a mesh
      // must stay within 65536 vertices; the ball has 25 * 33 = 825.
      const auto a = static_cast<GLushort>(r * (segments + 1) + s);
      const auto b = static_cast<GLushort>(a + segments + 1);
      // Both triangles run counter-clockwise seen from outside, provided the rings follow the
      // outline from bottom to top. Listed the other way round, the outer faces would be culled.
      indices.insert(indices.end(), {a, static_cast<GLushort>(a + 1), static_cast<GLushort>(b + 1), a,
                                     static_cast<GLushort>(b + 1), b});
    }
  }
  return Upload(vertices, indices);
}

// The wall clock is used because the start time comes from another process. At present-day values
// a double resolves about 256 ns, far finer than the 0.1 ms printed.
double NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  // Without --start-ns the first frame is timed from here, which leaves out process loading.
  double startNs = NowNs();
  bool paced = false;
  int samplesAsked = -1;  // the game's choice
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--paced") == 0) paced = true;
    // The options below take a value, so one standing last on the command line is ignored.
    if (i + 1 >= argc) continue;
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[++i]);
    if (std::strcmp(argv[i], "--start-ns") == 0) startNs = std::atof(argv[++i]);
    if (std::strcmp(argv[i], "--samples") == 0) samplesAsked = std::atoi(argv[++i]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Tries the requests in order until one yields both a window and a context, left in the two
  // variables above. The GL pointers are fetched again for every context, as they may depend on
  // it.
  const auto open = [&](int samples) {
    for (const engine::sdl::ContextRequest& request : engine::sdl::ContextRequests(samples)) {
      if (!request.es) break;  // the shaders here are GLSL ES only
      // SDL reads these attributes when it creates the window, so they have to be set before it,
      // and a failed request needs a new window.
      engine::sdl::ApplyContextAttributes(request);
      window = SDL_CreateWindow("Reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
      if (window && (context = SDL_GL_CreateContext(window))) return LoadGl();
      if (window) SDL_DestroyWindow(window);
      window = nullptr;
    }
    return false;
  };
  // As the game chooses (engine/sdl/window.cpp): a look at the renderer through a window without multisampling,
  // kept on a software rasteriser; a GPU gets 4×.
  bool opened = open(samplesAsked < 0 ? 0 : samplesAsked);
  if (opened && samplesAsked < 0 &&
      !engine::sdl::IsSoftwareRendererName(reinterpret_cast<const char*>(GetString(GL_RENDERER)))) {
    // The sample count is fixed with the window, so changing it means a new window and context.
    // The context goes before the window it belongs to.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    opened = open(4);
  }
  if (!opened) {
    std::fprintf(stderr, "no GL ES 3.0 context\n");
    return 1;
  }
  // No waiting for the display in the swap, so frame_ms reflects the work and not the refresh
  // rate.
  SDL_GL_SetSwapInterval(0);
  if (paced) engine::sdl::SleepPrecisely();

  const GLuint program = CreateProgram();
  for (auto [stage, source] : {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
    const GLuint shader = CreateShader(static_cast<GLenum>(stage));
    ShaderSource(shader, 1, &source, nullptr);
    CompileShader(shader);
    AttachShader(program, shader);
  }
  LinkProgram(program);
  GLint linked = 0;
  GetProgramiv(program, GL_LINK_STATUS, &linked);
  // Compile results are not queried on their own: a shader that failed to compile also makes the
  // link fail and ends up here.
  if (!linked) {
    std::fprintf(stderr, "the reference shader does not link\n");
    return 1;
  }

  std::vector<float> sphere;
  for (int i = 0; i <= 24; ++i) {
    const float a = 3.14159265f * (static_cast<float>(i) / 24.0f - 0.5f);
    // On a unit sphere the position is also the normal, so the pair is written twice. i runs from
    // the south pole (0, -1) over the equator at 12, (1, 0), to the north pole.
    sphere.insert(sphere.end(), {std::cos(a), std::sin(a), std::cos(a), std::sin(a)});
  }
  const Mesh ball = Revolve(sphere, 32);
  // Six rings: the bottom cap, the side and the top cap. The rims appear twice with different
  // normals to keep the edges sharp; the strips between such twins have no area and draw nothing.
  const Mesh post = Revolve({0, -1, 0, -1, 1, -1, 0, -1, 1, -1, 1, 0, 1, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1}, 32);

  int width = 0;
  int height = 0;
  // The size in pixels, which on a high-density display is larger than the 540 by 960 asked for.
  SDL_GL_GetDrawableSize(window, &width, &height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const glm::mat4 viewProjection = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 100.0f) *
                                   glm::lookAt(glm::vec3(0, 1, -6), glm::vec3(0), glm::vec3(0, 1, 0));
  // The camera looks along +z, so -x is on the right of the picture: the ball stands right, the
  // post left.
  const glm::mat4 ballModel = glm::translate(glm::mat4(1.0f), glm::vec3(-1.2f, 0.2f, 0.0f));
  const glm::mat4 postModel =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 0.0f, 0.0f)), glm::vec3(0.6f, 1.2f, 0.6f));

  Enable(GL_DEPTH_TEST);
  Enable(GL_CULL_FACE);
  // Uniforms are set on the program in use, so this precedes them. The view and eye stay the same
  // for the whole run; the model and colour change per object, so their locations are kept.
  UseProgram(program);
  const GLint model = GetUniformLocation(program, "uModel");
  const GLint color = GetUniformLocation(program, "uColor");
  UniformMatrix4fv(GetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  // Must equal the eye given to lookAt above, or the highlights would sit in the wrong place.
  Uniform3f(GetUniformLocation(program, "uEye"), 0.0f, 1.0f, -6.0f);

  double firstFrameMs = 0.0;
  double steadyMs = 0.0;
  int steadyFrames = 0;
  bool running = true;
  std::chrono::steady_clock::time_point shownAt;
  for (int frame = 0; frame < frames && running; ++frame) {
    const auto begin = std::chrono::steady_clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    Viewport(0, 0, width, height);
    ClearColor(0.1f, 0.11f, 0.14f, 1.0f);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(ballModel));
    Uniform3f(color, 0.8f, 0.15f, 0.1f);
    BindVertexArray(ball.vertexArray);
    DrawElements(GL_TRIANGLES, ball.count, GL_UNSIGNED_SHORT, nullptr);
    UniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(postModel));
    Uniform3f(color, 0.2f, 0.5f, 0.9f);
    BindVertexArray(post.vertexArray);
    DrawElements(GL_TRIANGLES, post.count, GL_UNSIGNED_SHORT, nullptr);
    if (paced) {
      // The drawing is completed before the wait, so that the swap at the grid point has little
      // left to do.
      Finish();
      using Clock = std::chrono::steady_clock;
      const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
      // Points advance by a whole period from the previous point, not from the current time, so
      // waiting errors do not add up. With points at 0, 16.7 and 33.3 ms, a frame ready at 40 is
      // shown at once and the next still aims for 50.
      shownAt = frame == 0 ? Clock::now() : shownAt + period;
      const double left = std::chrono::duration<double>(shownAt - Clock::now()).count();
      if (left > 0.0) engine::sdl::WaitFor(left);
    }
    SDL_GL_SwapWindow(window);
    // The swap may return before the GPU is done; finishing here puts that work inside the
    // measured time.
    Finish();
    if (frame == 0) firstFrameMs = (NowNs() - startNs) / 1e6;
    // The default 600 frames give 590 samples; with ten or fewer the mean is printed as 0. When
    // paced, the wait is part of the time, so the mean comes out near 16.7 ms.
    if (frame >= 10) {
      steadyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      ++steadyFrames;
    }
  }
  rusage usage{};
  // On Linux ru_maxrss is already in KiB, so it is printed unconverted.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("first_frame_ms=%.1f\nframe_ms=%.3f\npeak_rss_kib=%ld\n", firstFrameMs,
              steadyFrames > 0 ? steadyMs / steadyFrames : 0.0, usage.ru_maxrss);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
