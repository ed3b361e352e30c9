/*
 * Builds the parameter lists of the two events and hands them to the analytics service. Both lists
 * open with the same three values, read from the text manager and the stored preferences at that
 * moment, and then add their own. The builders send nothing, so a list can be looked at without
 * logging an event.
 */
#include "services/statix_events.h"

#include <cstdint>
#include <string>

#include "engine/platform/analytics/analytics_service.h"
#include "engine/platform/preference_store.h"
#include "localization/text_manager.h"

namespace {

using engine::analytics::Parameter;

// The three values both events open with.
void AddCommon(StatixEvents::Parameters& parameters) {
  using Tarvo::Localization::TextManager;
  parameters.emplace_back("language", Tarvo::Localization::ToString(TextManager::GetSelectedLanguage()));
  // The two sound settings go out as 64-bit integers, unlike the other numbers, which are sent as
  // text.
  parameters.emplace_back("use_sound", static_cast<std::int64_t>(engine::Prefs().GetInt("UseSound")));
  parameters.emplace_back("use_music", static_cast<std::int64_t>(engine::Prefs().GetInt("UseMusic")));
}

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

StatixEvents::Parameters StatixEvents::GameStartParameters(bool continued) {
  Parameters parameters;
  // Three common values and three of this event's own; the end event adds four, hence 7 there.
  parameters.reserve(6);
  AddCommon(parameters);
  // Fixed texts at the start, whatever the sliders say; the end event carries the real values.
  parameters.emplace_back("selected_Rounds", "12");
  parameters.emplace_back("selected_Pins", "5");
  parameters.emplace_back("continue", TrueFalse(continued));
  return parameters;
}

StatixEvents::Parameters StatixEvents::GameEndParameters(int trialCount, int codeLength, int colorCount, bool won) {
  Parameters parameters;
  parameters.reserve(7);
  AddCommon(parameters);
  parameters.emplace_back("selected_Rounds", std::to_string(trialCount));
  parameters.emplace_back("selected_Codelength", std::to_string(codeLength));
  // The colour count goes out as "selected_Pins" and the code length under its own name: 5 slots
  // and 8 colours give "5" and "8".
  parameters.emplace_back("selected_Pins", std::to_string(colorCount));
  parameters.emplace_back("won", TrueFalse(won));
  return parameters;
}

void StatixEvents::SendGameStart(bool continued) {
  engine::analytics::LogEvent(engine::analytics::kEventLevelStart, GameStartParameters(continued));
}

void StatixEvents::SendGameEnd(int trialCount, int codeLength, int colorCount, bool won) {
  engine::analytics::LogEvent(engine::analytics::kEventLevelEnd,
                              GameEndParameters(trialCount, codeLength, colorCount, won));
}
