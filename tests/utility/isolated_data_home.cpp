// Linked into every game test executable: XDG_DATA_HOME points into a temporary folder for the whole run,
// so that a test that forgets its data-folder override still cannot touch the player's real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/utility/test_world.h"

namespace {

class IsolatedDataHome : public testing::Environment {
 public:
  void SetUp() override {
    _folder = std::make_unique<game::test::TempFolder>();
    ::setenv("XDG_DATA_HOME", _folder->Path().c_str(), 1);
  }
  void TearDown() override { _folder.reset(); }

 private:
  std::unique_ptr<game::test::TempFolder> _folder;
};

[[maybe_unused]] testing::Environment* const kIsolatedDataHome =
    testing::AddGlobalTestEnvironment(new IsolatedDataHome);

}  // namespace
