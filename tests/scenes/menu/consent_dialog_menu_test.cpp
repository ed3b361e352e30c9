// The advertising service's consent dialog over the real menu scene, drawn with the UI presenter and driven by the
// keyboard: while it is up the focus is the dialog's own and no key reaches the menu behind it; its buttons answer
// by Tab and Enter or Space; once it closes the focus is back where it was.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/ads/ad_service.h"
#include "engine/surfaces/ui_ad_presenter.h"
#include "engine/ui/selectable.h"
#include "tests/scenes/menu/menu_scene_fixture.h"

namespace {

using menu::test::MenuSceneFixture;

class ConsentDialogMenuTest : public MenuSceneFixture {
 protected:
  // A first run: no answer stored, so the service asks as soon as the menu's handler started it.
  void OpenWithTheDialog() {
    Open();
    engine::ads::UseUiPresenter(Runtime());
    Step(2);
    ASSERT_TRUE(Ads().IsConsentDialogOpen());
  }
  engine::ads::AdService& Ads() { return Runtime().GetSystem<engine::ads::AdService>(); }
  std::string FocusedName() {
    const engine::ui::Selectable* focused = Ui().Focused();
    return focused ? focused->Owner().Name() : std::string("(none)");
  }
  void TabTo(const std::string& name) {
    for (int i = 0; i < 8 && FocusedName() != name; ++i) Key(engine::Key::Tab);
    ASSERT_EQ(FocusedName(), name);
  }
  // What the menu behind would have done with a key: left the panel, started a game, stored something.
  void ExpectTheMenuUntouched() {
    EXPECT_TRUE(Find("MenuHolder").ActiveSelf());
    EXPECT_EQ(boardLoads, 0);
    EXPECT_FALSE(device.Prefs().HasKey("LastGame"));
    EXPECT_FALSE(device.Prefs().HasKey("ContinueLast"));
  }
};

TEST_F(ConsentDialogMenuTest, TheKeyboardStaysInTheDialogAndNothingBehindItReacts) {
  OpenWithTheDialog();
  EXPECT_EQ(FocusedName(), "Refuse");  // the focus went into the dialog when it showed

  std::set<std::string> reached;
  for (int i = 0; i < 6; ++i) {
    Key(engine::Key::Tab);
    reached.insert(FocusedName());
  }
  EXPECT_EQ(reached, (std::set<std::string>{"Refuse", "Accept"}));
  for (engine::Key key : {engine::Key::Down, engine::Key::Up, engine::Key::Left, engine::Key::Right}) {
    Key(key);
    reached.insert(FocusedName());
  }
  EXPECT_EQ(reached, (std::set<std::string>{"Refuse", "Accept"}));

  // Keys the menu (and a board under it) would take: none of them reaches it, none answers the dialog.
  for (engine::Key key : {engine::Key::Escape, engine::Key::Num1, engine::Key::Num4, engine::Key::Num8,
                          engine::Key::Backspace, engine::Key::S, engine::Key::H})
    Key(key);
  EXPECT_TRUE(Ads().IsConsentDialogOpen());
  ExpectTheMenuUntouched();

  // Enter on the focused button answers; the same Enter starts nothing behind the dialog.
  TabTo("Accept");
  Key(engine::Key::Return);
  EXPECT_FALSE(Ads().IsConsentDialogOpen());
  ASSERT_TRUE(Ads().Consent().has_value());
  EXPECT_TRUE(Ads().Consent()->personalised);
  Step(2);
  ExpectTheMenuUntouched();
  EXPECT_EQ(device.Prefs().TryGetInt("Consent"), 1);
}

TEST_F(ConsentDialogMenuTest, ReopenedOverAFocusedButtonItTakesTheFocusAndGivesItBack) {
  OpenWithTheDialog();
  Key(engine::Key::Space);  // Refuse, focused when the dialog showed
  ASSERT_FALSE(Ads().IsConsentDialogOpen());
  EXPECT_FALSE(Ads().Consent()->personalised);

  // The keyboard on New game, then the privacy settings reopen the dialog over it.
  Key(engine::Key::Tab);
  ASSERT_EQ(FocusedName(), "NewGame");
  Controller().ShowCMP();
  Step(2);
  ASSERT_TRUE(Ads().IsConsentDialogOpen());
  EXPECT_EQ(FocusedName(), "Refuse");
  EXPECT_TRUE(Ui().IsFocusVisible());
  for (engine::Key key : {engine::Key::Return, engine::Key::Space}) {
    TabTo("Accept");
    Key(engine::Key::Tab);  // back on Refuse: the order wraps inside the dialog
    EXPECT_EQ(FocusedName(), "Refuse");
    TabTo("Accept");
    Key(key);
    EXPECT_FALSE(Ads().IsConsentDialogOpen());
    EXPECT_TRUE(Ads().Consent()->personalised);
    Step();
    ExpectTheMenuUntouched();
    EXPECT_EQ(FocusedName(), "NewGame");  // the focus is back where it was, its ring still shown
    EXPECT_TRUE(Ui().IsFocusVisible());
    if (key == engine::Key::Return) {
      Controller().ShowCMP();
      Step(2);
    }
  }
  // With the dialog gone the keys reach the menu again.
  Key(engine::Key::Return);
  EXPECT_EQ(boardLoads, 1);
}

}  // namespace
