/*
 * Holds the GLSL text for three programs: the lit scene, the shadow map's depth and the flat
 * overlay. The scene and shadow shaders read the model matrix from the same attribute slots, so
 * one instance buffer serves both. The scene's vertex stage moves the shadow lookup along the
 * normal by 0.35 of uNormalOffset where the light falls straight on and by 1.35 where it only
 * grazes. The overlay maps pixels to clip space with y upwards: (400, 300) on a screen of 800 ×
 * 600 lands at (0, 0).
 */
#include "engine/render/gl/shader_sources.h"

namespace engine::gl {

// "Standard": a directional key light with GGX specular, a hemisphere fill, emission, a filtered
// shadow map. Colours arrive linear; the result is written sRGB-encoded.
const char* const kStandardVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;

uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;   // towards the light
uniform float uNormalOffset;    // world units

out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadowCoord;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 normal = normalize(aNormalMatrix * aNormal);
  vWorldPosition = world.xyz;
  vNormal = normal;
  vColor = aColor;
  // Looking the shadow up a little off the surface, more where the light grazes, keeps surfaces from
  // shadowing themselves (acne) without lifting shadows off their casters.
  float grazing = 1.0 - clamp(dot(normal, uLightDirection), 0.0, 1.0);
  vShadowCoord = (uShadowMatrix * vec4(world.xyz + normal * (uNormalOffset * (0.35 + grazing)), 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

// Adds direct light, ambient light and emission in linear space and encodes the sum last; only the
// direct part is shadowed. Points outside the map count as lit. With strength 0.8 and two of four
// taps lit, Shadow() returns 1 - 0.8 * 0.5 = 0.6; a filter step of 2 on a 1024 map puts the taps
// one texel from the centre. The floor of 0.05 on roughness keeps a2 above zero, so a
// mirror-smooth material still has a finite highlight. The vertex colour's mean also dims the
// reflected surroundings, so dark vertex colours act as cavities.
const char* const kStandardFragmentShader = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadowCoord;

uniform vec4 uBaseColor;        // linear rgb, alpha
uniform vec3 uEmission;         // linear
uniform float uRoughness;
uniform float uMetallic;
uniform vec3 uLightDirection;   // towards the light
uniform vec3 uLightColor;       // linear, times the intensity
uniform vec3 uAmbientSky;       // linear
uniform vec3 uAmbientGround;    // linear
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;           // strength (0: none), texel size, filter step in texels, depth bias

out vec4 fragColor;

const float kPi = 3.14159265;

// Four hardware-compared taps, each filtered over 2 x 2 texels: a soft edge about four texels wide.
float Shadow() {
  vec3 coord = vShadowCoord;
  if (uShadow.x <= 0.0 || any(lessThan(coord, vec3(0.0))) || any(greaterThan(coord, vec3(1.0)))) return 1.0;
  float step = uShadow.y * uShadow.z * 0.5;
  float depth = coord.z - uShadow.w;
  float lit = texture(uShadowMap, vec3(coord.xy + vec2(-step, -step), depth));
  lit += texture(uShadowMap, vec3(coord.xy + vec2(step, -step), depth));
  lit += texture(uShadowMap, vec3(coord.xy + vec2(-step, step), depth));
  lit += texture(uShadowMap, vec3(coord.xy + vec2(step, step), depth));
  return 1.0 - uShadow.x * (1.0 - lit * 0.25);
}

// The sRGB curve to within a quarter of an 8-bit step, from three square roots (a power costs far more
// on a software rasteriser); the linear toe is exact.
vec3 ToSrgb(vec3 linear) {
  vec3 c = clamp(linear, 0.0, 1.0);
  vec3 s1 = sqrt(c);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  vec3 curve = clamp(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c, 0.0, 1.0);
  return mix(curve, c * 12.92, vec3(lessThanEqual(c, vec3(0.0031308))));
}

float Pow5(float x) {
  float x2 = x * x;
  return x2 * x2 * x;
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  vec3 l = uLightDirection;
  vec3 h = normalize(l + v);
  vec3 albedo = uBaseColor.rgb * vColor.rgb;
  float cavity = dot(vColor.rgb, vec3(0.3333));

  float nl = max(dot(n, l), 0.0);
  float nv = max(dot(n, v), 1e-4);
  float nh = max(dot(n, h), 0.0);
  float vh = max(dot(v, h), 0.0);
  float roughness = clamp(uRoughness, 0.05, 1.0);
  float a2 = roughness * roughness * roughness * roughness;
  float d = nh * nh * (a2 - 1.0) + 1.0;
  float distribution = a2 / (kPi * d * d);
  float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
  float visibility = 1.0 / ((nl * (1.0 - k) + k) * (nv * (1.0 - k) + k) * 4.0);
  vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
  vec3 fresnel = f0 + (1.0 - f0) * Pow5(1.0 - vh);
  vec3 specular = distribution * visibility * fresnel;
  vec3 diffuse = albedo * (1.0 - uMetallic) * (1.0 - fresnel);
  // A light colour of 1 lights a white matte surface facing it to 1. Faces turned away need no shadow.
  float shadow = nl > 0.0 ? Shadow() : 1.0;
  vec3 direct = (diffuse + specular * kPi) * uLightColor * (nl * shadow);

  vec3 hemisphere = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 reflected = reflect(-v, n);
  vec3 environment = mix(uAmbientGround, uAmbientSky, clamp(reflected.y * 0.5 + 0.5, 0.0, 1.0));
  vec3 rim = f0 + (max(vec3(1.0 - roughness), f0) - f0) * Pow5(1.0 - nv);
  vec3 ambient = hemisphere * albedo * (1.0 - uMetallic) + environment * rim * cavity * (1.0 - roughness * 0.6);

  fragColor = vec4(ToSrgb(direct + ambient + uEmission), uBaseColor.a);
}
)";

// Applies the instance's model matrix before the light's, as the scene shader does before the
// camera's, so casters stand where they are seen. No normal is read: the offset against acne is
// applied when the map is looked up, not when it is written.
const char* const kShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// Empty on purpose: the rasteriser writes the depth itself, and the shadow map's framebuffer has
// no colour attachment to write to.
const char* const kShadowFragmentShader = R"(
void main() {
}
)";

// Overlay quads: pixel positions, sRGB colours blended as they are (as UI colours are meant).
const char* const kCanvasVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCanvasFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;  // 1: a one-channel texture, whose red is the alpha of white (glyphs)
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (uCoverage != 0) texel = vec4(1.0, 1.0, 1.0, texel.r);
  fragColor = texel * vColor;
}
)";

}  // namespace engine::gl
