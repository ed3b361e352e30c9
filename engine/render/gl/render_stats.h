// RenderStats: what the last frame cost; tests and benchmarks read it (Renderer::Stats()).
#pragma once

namespace engine {

struct RenderStats {
  int drawCalls = 0;        // scene draw calls (each may draw many instances)
  int instances = 0;        // objects drawn in the camera pass
  long triangles = 0;       // triangles drawn in the camera pass
  int materialChanges = 0;  // material uniform uploads in the camera pass
  int culled = 0;           // objects outside the camera's view
  int shadowCasters = 0;    // objects drawn into the shadow map when it was redrawn
  bool shadowMapRedrawn = false;
  bool sceneFromCache = false;  // the scene had not changed: its last image was reused
  long redrawnPixels = -1;      // only these pixels were drawn over the last image (-1: drawn whole or reused)
  int overlayDrawCalls = 0;
  bool fromShown = false;  // the last frame as shown was reused, the overlays with it (engine/render/gl/renderer.h)
  int redrawnRects = 0;    // with fromShown: the rectangles in which the scene and the overlays were drawn again
  bool overBackBuffer = false;  // drawn over the last frame the back buffer held (fromShown is set too)
};

}  // namespace engine
