/*
 * Checks the conversion between decibels and linear gain against a table of known pairs, then back
 * again. Gain follows 10^(dB/20), so -20 dB gives 0.1, but at -80 dB and below, and for NaN, it
 * must be exactly 0.
 */
#include "engine/audio/decibels.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(DecibelsToGain, MapsVolumesToLinearGain) {
  struct Case {
    float decibels;
    float gain;
  };
  const Case cases[] = {
      {0.0f, 1.0f},
      {-6.0206f, 0.5f},
      {-20.0f, 0.1f},
      {-40.0f, 0.01f},
      {+6.0f, 1.99526f},
      {+20.0f, 10.0f},
      {-79.9f, 1.0116e-4f},  // just above "off" is quiet, not silent
      {-80.0f, 0.0f},
      {-100.0f, 0.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.decibels << " dB");
    const float gain = DecibelsToGain(c.decibels);
    if (c.gain == 0.0f) {
      EXPECT_EQ(gain, 0.0f);  // silence exactly, so an "off" switch leaves no faint signal behind
    } else {
      // The tolerance scales with the expected gain; a fixed 1e-4 would let the -79.9 dB row pass
      // even with a gain of 0.
      EXPECT_NEAR(gain, c.gain, c.gain * 1e-4f);
    }
  }
}

TEST(DecibelsToGain, GainToDecibelsIsItsInverseDownToSilence) {
  for (float decibels : {-60.0f, -20.0f, -6.0f, 0.0f, 12.0f})
    EXPECT_NEAR(GainToDecibels(DecibelsToGain(decibels)), decibels, 1e-4f);
  EXPECT_EQ(GainToDecibels(0.0f), kSilentDecibels);
  // By the formula 1e-9 would be -180 dB; results that low are held at the silent level.
  EXPECT_EQ(GainToDecibels(1e-9f), kSilentDecibels);
}

}  // namespace
}  // namespace engine
