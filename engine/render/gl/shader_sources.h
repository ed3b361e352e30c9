// The GLSL bodies of the renderer's programs (ShaderProgram prepends the version and precisions).
// Vertex attribute locations are fixed here and used by GpuMeshCache and GlCanvas.
#pragma once

namespace engine::gl {

enum AttributeLocation : unsigned {
  kPositionAttribute = 0,
  kNormalAttribute = 1,
  kUvAttribute = 2,
  kColorAttribute = 3,
  kModelAttribute = 4,         // four columns: 4..7
  kNormalMatrixAttribute = 8,  // three columns: 8..10
};

extern const char* const kStandardVertexShader;
extern const char* const kStandardFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kCanvasVertexShader;
extern const char* const kCanvasFragmentShader;

}  // namespace engine::gl
