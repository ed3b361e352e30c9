// Colour science for the tests that judge what players see: sRGB and linear light, CIELAB (D65), the CIEDE2000
// colour difference, simulated colour vision deficiency (Machado, Oliveira and Fernandes 2009, severity 1, applied
// in linear RGB) and the WCAG 2.x relative luminance and contrast ratio.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <string>

#include "engine/core/math.h"

namespace colour_science {

// Decodes one sRGB channel to linear light, e.g. 0.5 gives about 0.214. Nothing is clamped here; a
// negative value takes the straight branch, so pow never gets a negative base.
inline double ToLinear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// Encodes linear light back to sRGB. The clamp comes first because the vision matrices can leave
// the range: pure green under Protan gives a red of 1.052583, pure blue one of -0.204868.
inline double ToGamma(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// l runs from 0 (black) to 100 (white); a and b are signed and close to 0 for greys.
struct Lab {
  double l, a, b;
};

// Alpha is ignored. The divisors are the D65 white point, so white gives x, y and z of about 1 and
// ends at l = 100, a = b = 0.
inline Lab ToLab(engine::Color c) {
  const double r = ToLinear(static_cast<double>(c.r)), g = ToLinear(static_cast<double>(c.g)), b = ToLinear(static_cast<double>(c.b));
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // The cube root is replaced near black by a line that meets it at 6/29. For black f is 4/29,
  // which makes l = 116 * 4/29 - 16 = 0.
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double DeltaE2000(Lab p, Lab q) {
  const auto degrees = [](double radians) { return radians * 180.0 / std::numbers::pi; };
  const auto radians = [](double deg) { return deg * std::numbers::pi / 180.0; };
  const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cMean = 0.5 * (c1 + c2);
  // Stretches a for weak colours: at a mean chroma of 0 g is 0.5 (a grows by half), at 25 about
  // 0.15, and for vivid colours it nears 0.
  const double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
  // atan2 answers in -180 to 180 degrees; the steps below expect 0 to 360.
  const auto hue = [&](double b, double a) {
    const double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dh = 0;
  // A grey has no meaningful hue, so with a chroma of 0 the hue difference stays 0.
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    // Takes the short way round the circle: from 350 to 10 the raw -340 becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = q.l - p.l, dC = c2p - c1p;
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
  const double lMean = 0.5 * (p.l + q.l), cpMean = 0.5 * (c1p + c2p);
  // With a grey in the pair the sum is kept unhalved, so that the grey does not pull the other
  // colour's hue to half its angle.
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    // The mean must lie on the short arc too: 350 and 30 give 10, 300 and 20 give 340, where plain
    // halving would land on the opposite side.
    hMean = std::abs(h1 - h2) > 180 ? (h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2) : (h1 + h2) / 2;
  }
  const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                   0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
  // Lightness differences count fully around 50 and less towards both ends: sl is 1 at a mean of
  // 50 and about 1.75 at 100.
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  // Ties chroma and hue differences together in the blues: dTheta peaks at a mean hue of 275 and
  // fades quickly away from it.
  const double rt = -std::sin(radians(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

inline double DeltaE2000(engine::Color p, engine::Color q) {
  return DeltaE2000(ToLab(p), ToLab(q));
}

// [SECTION] simulated colour vision

enum class Vision { Normal, Protan, Deutan, Tritan };
// For loops over every vision; a new enumerator has to be added here, in ToString and in
// MachadoMatrix.
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};

inline std::string ToString(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal";
    case Vision::Protan: return "protan";
    case Vision::Deutan: return "deutan";
    case Vision::Tritan: return "tritan";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, Table 1 at severity 1.0: protanopia, deuteranopia, tritanopia.
inline Matrix3 MachadoMatrix(Vision vision) {
  // Each row sums to 1 within rounding, so greys keep their colour under every matrix.
  switch (vision) {
    case Vision::Protan:
      return {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    case Vision::Deutan:
      return {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    case Vision::Tritan:
      return {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    case Vision::Normal: break;
  }
  return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

// The sRGB colour as a viewer with that vision sees it (clamped to the sRGB gamut).
inline engine::Color Simulate(engine::Color c, Vision vision) {
  // Returned as it is, without the rounding and clamping of a trip through linear light.
  if (vision == Vision::Normal) return c;
  const Matrix3 m = MachadoMatrix(vision);
  const double in[3] = {ToLinear(static_cast<double>(c.r)), ToLinear(static_cast<double>(c.g)), ToLinear(static_cast<double>(c.b))};
  double out[3];
  for (std::size_t i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
  return engine::Color(static_cast<float>(ToGamma(out[0])), static_cast<float>(ToGamma(out[1])),
                       static_cast<float>(ToGamma(out[2])), c.a);
}

// With fewer than two colours Nearest leaves these defaults, so a check for a minimum distance
// passes.
struct NearestPair {
  double distance = 1e9;
  std::size_t first = 0, second = 0;
};

// The closest two colours of the list as seen with vision.
inline NearestPair Nearest(std::span<const engine::Color> colours, Vision vision) {
  NearestPair nearest;
  for (std::size_t i = 0; i < colours.size(); ++i)
    for (std::size_t j = i + 1; j < colours.size(); ++j) {
      const double d = DeltaE2000(Simulate(colours[i], vision), Simulate(colours[j], vision));
      // The strict comparison keeps the earliest pair on a tie; two equal colours give a distance
      // of 0.
      if (d < nearest.distance) nearest = {d, i, j};
    }
  return nearest;
}

// [SECTION] WCAG 2.x contrast

inline double RelativeLuminance(engine::Color c) {
  return 0.2126 * ToLinear(static_cast<double>(c.r)) + 0.7152 * ToLinear(static_cast<double>(c.g)) + 0.0722 * ToLinear(static_cast<double>(c.b));
}

// The order of the arguments does not matter: black and white give 1.05 / 0.05 = 21, equal colours
// give 1. Alpha is ignored, so blend translucent colours before the call.
inline double ContrastRatio(engine::Color a, engine::Color b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace colour_science
