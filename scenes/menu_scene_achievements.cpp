// The achievements panel, and the template of one entry of its list.
#include <string>
#include "engine/ui/rect_layout.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/vertical_layout.h"
#include "localization/text_getter.h"
#include "scenes/menu_scene_parts.h"

namespace menu_scene {

SubPanel BuildAchievements(const Builder& b, SceneObject& canvas) {
  SubPanel achievements = BuildSubPanel(b, canvas, "AchievementsHolder", "txtAchievementsTitle");
  achievements.content->GetComponent<ui::VerticalLayout>()->spacing = 0.0f;
  return achievements;
}


// One entry of the achievements list: the badge (the first image: the controller clears it for one not yet
// reached, leaving its ring), the name (the first rich-text label) and a rule under them.
engine::TemplateRef AchievementEntry() {
  engine::TemplateRef entry = engine::MakeTemplate("Achievement");
  SceneObject& root = entry->Root();
  auto& layout = root.AddComponent<ui::RectLayout>();
  layout.SetAnchors({0, 1}, {1, 1});
  layout.SetOffsets({0, -130}, {0, 0});
  auto place = [&](const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                   Vec2 offsetMax) -> SceneObject& {
    SceneObject& object = entry->AddChild(root, name);
    auto& rect = object.AddComponent<ui::RectLayout>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetOffsets(offsetMin, offsetMax);
    return object;
  };
  SceneObject& badge = place("Badge", {0, 0.5f}, {0, 0.5f}, {8, -40}, {88, 40});
  auto& medal = badge.AddComponent<ui::Image>();
  medal.color = kBadgeGold;
  medal.cornerRadius = 40.0f;
  medal.outlineColor = kBadgeRing;
  medal.outlineWidth = 6.0f;
  medal.raycastTarget = false;
  SceneObject& name = place("Name", {0, 0}, {1, 1}, {120, 6}, {0, -6});
  Text(name, kBodyText, kPanelText);
  name.AddComponent<Tarvo::Localization::TextGetter>();  // the controller sets its key: the name follows the language
  SceneObject& rule = place("Rule", {0, 0}, {1, 0}, {120, 0}, {0, 2});
  auto& line = rule.AddComponent<ui::Image>();
  line.color = theme::kDivider;
  line.raycastTarget = false;
  return entry;
}

}  // namespace menu_scene
