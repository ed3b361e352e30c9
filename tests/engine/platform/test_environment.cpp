// Every test of this executable runs with XDG_DATA_HOME in a temporary folder, so that nothing here can touch
// the player's real data folder, whatever a test forgets to override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/engine/platform/temp_folder.h"

namespace {

class IsolatedDataHome : public testing::Environment {
 public:
  void SetUp() override {
    _folder = std::make_unique<engine::test::TempFolder>();
    ::setenv("XDG_DATA_HOME", _folder->Path().c_str(), 1);
  }
  void TearDown() override { _folder.reset(); }

 private:
  std::unique_ptr<engine::test::TempFolder> _folder;
};

[[maybe_unused]] testing::Environment* const kIsolatedDataHome =
    testing::AddGlobalTestEnvironment(new IsolatedDataHome);

}  // namespace
