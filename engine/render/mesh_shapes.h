// Procedural meshes: the pieces of the board game (pin, clue peg, board plate, code cover) and the
// basic solids. Every shape is closed unless said otherwise, faces point outwards (counter-clockwise),
// and normals have unit length. Units are the scene's; the defaults suit a board about 6 × 15 units.
#pragma once

#include <vector>

#include "engine/render/mesh.h"

namespace engine {

// A pin standing on y = 0: a rounded body narrowing to a neck, and a ball head on top.
struct PinShape {
  float height = 1.0f;       // from the bottom tip to the top of the head
  float bodyRadius = 0.17f;  // widest part of the body, near its rounded bottom
  float neckRadius = 0.11f;  // where the body meets the head
  float headRadius = 0.27f;  // the ball head
  int segments = 14;         // around the axis
  int bottomSteps = 4;       // along the rounded bottom
  int bodySteps = 4;         // along the body, from its widest part to the neck
  int headSteps = 9;         // along the head, from the neck to the top
  // Below this size on the screen (pixels, the larger side of its box's outline) the pin is drawn as a coarser
  // twin of itself (meshes::CoarsePin()): on the board's rows and palette pins are seen at 33–60 px, where the twin
  // looks the same; a pin held up to the camera, or on a larger window, is drawn in full. 0: no twin.
  float coarserBelowPixels = 64.0f;
};


// A clue peg standing on y = 0: a short post with a domed top.
struct PegShape {
  float height = 0.24f;
  float radius = 0.11f;
  int segments = 10;
};

// A hole of the board plate, on its top face: a darker dish that reads as a recess.
struct BoardHole {
  Vec2 center{0.0f};  // x and z on the top face
  float radius = 0.25f;
};

// A rectangular plate whose top face is y = 0, centred on the origin in x and z, with bevelled top edges.
struct BoardShape {
  float width = 6.0f;       // along x
  float length = 15.0f;     // along z
  float thickness = 0.35f;  // below y = 0
  float bevel = 0.08f;      // of the top edges
  std::vector<BoardHole> holes;
  int holeSegments = 12;  // around each hole
  int holeRings = 1;      // from the dark middle out to the rim
};

// The cover over the secret code: a bar with a rounded roof, standing on y = 0, centred in x and z.
struct CoverShape {
  float width = 5.0f;       // along x
  float depth = 1.1f;       // along z
  float height = 0.6f;      // up to the top of the roof
  float wallHeight = 0.2f;  // straight part of the sides below the roof
  int roofSegments = 12;
};

namespace meshes {

MeshRef Pin(const PinShape& shape = {});      // a pin, head up (with its coarser twin, unless shape says none)
// The pin's coarser twin's shape: 2 + 3 + 5 steps along the profile instead of 4 + 4 + 9, as many around (the
// outline of a head seen from above stays as it is): 252 triangles instead of 448.
PinShape CoarsePin(const PinShape& shape);
MeshRef Peg(const PegShape& shape = {});      // a clue peg
MeshRef Board(const BoardShape& shape);       // the plate and its hole dishes (the dishes are open)
MeshRef Cover(const CoverShape& shape = {});  // the code cover
MeshRef Box(Vec3 size = Vec3(1.0f));          // centred on the origin, hard edges
MeshRef Sphere(float radius = 0.5f, int segments = 24, int rings = 16);         // centred on the origin
MeshRef Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);  // centred, axis along y
MeshRef Quad(Vec2 size = Vec2(1.0f));  // in the xy plane facing -z (towards a default camera); open

}  // namespace meshes
}  // namespace engine
