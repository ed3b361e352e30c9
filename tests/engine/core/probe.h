// Probe: a component that writes every step it receives into a shared journal, for lifecycle tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Probe : public ComponentOf<Probe> {
 public:
  std::string label;
  Journal* journal = nullptr;
  std::function<void(Probe&)> onCreate;       // extra work in a step, set by a test
  std::function<void(Probe&)> onFirstFrame;
  std::function<void(Probe&)> onFrame;
  std::function<void(Probe&)> onDestroy;

  Probe() = default;
  Probe(std::string name, Journal& log) : label(std::move(name)), journal(&log) {}

 protected:
  void OnCreate() override { Record("create", onCreate); }
  void OnEnable() override { Record("enable", nullptr); }
  void OnFirstFrame() override { Record("first", onFirstFrame); }
  void OnFrame() override { Record("frame", onFrame); }
  void OnDisable() override { Record("disable", nullptr); }
  void OnDestroy() override { Record("destroy", onDestroy); }

 private:
  void Record(const char* step, const std::function<void(Probe&)>& extra) {
    if (journal) journal->push_back(label + ":" + step);
    if (extra) extra(*this);
  }
};

// Drops "enable"/"disable" rows, for tests that look at the four main steps only.
inline Journal MainSteps(const Journal& journal) {
  Journal out;
  for (const std::string& row : journal)
    if (row.find(":enable") == std::string::npos && row.find(":disable") == std::string::npos) out.push_back(row);
  return out;
}

constexpr double kStep = 1.0 / 60.0;

}  // namespace engine::testing
