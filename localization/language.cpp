/*
 * Turns the XML text of one language file into a lookup table. pugixml builds a tree, the root is
 * checked, and each element child with a new key adds one entry, its text gathered by TextValue.
 * Faults go to the log: one in the document returns the table still empty, one in an entry skips
 * that entry alone.
 */
#include "localization/language.h"

#include <charconv>
#include <string>

#include <pugixml.hpp>

#include "engine/core/log.h"

namespace Tarvo::Localization {
namespace {

// All character data inside element, nested elements included. Walked without recursion: the depth of a
// damaged file is not ours to choose.
std::string TextValue(const pugi::xml_node& element) {
  std::string text;
  // Depth first in document order: down to a first child, else up until a node has a next sibling.
  // An element holding a, a nested element with c, then d gives acd.
  pugi::xml_node node = element.first_child();
  while (node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != element && !node.next_sibling()) node = node.parent();
    // Back at the element its subtree is used up; going on to its sibling would collect another
    // entry's text.
    if (node == element) break;
    node = node.next_sibling();
  }
  return text;
}

// from_chars accepts a minus but no plus, so one plus is dropped first. The whole text must be a
// number: +12 gives 12, 12a fails.
bool ParseInt(std::string_view text, std::int32_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

void Warn(std::string_view fileName, const std::string& problem) {
  engine::log::Warning("[TextManager] Language file " + std::string(fileName) + " " + problem);
}

}  // namespace

Language Language::FromXml(std::string_view xml, std::string_view fileName) {
  Language language;
  pugi::xml_document document;
  // The default options drop white space that stands alone between elements and resolve references.
  const pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    Warn(fileName, "is malformed (" + std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset) +
                       "); its texts read as Undefined");
    return language;
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "Language") {
    Warn(fileName, "has no Language root; its texts read as Undefined");
    return language;
  }

  // Nothing reads the two attributes: a bad one is reported, and the texts still load.
  const pugi::xml_attribute id = root.attribute("ID");
  if (!id || !ParseInt(id.value(), language.languageID)) {
    // Set again because ParseInt has already stored 12 when it refuses 12a.
    language.languageID = -1;
    Warn(fileName, "has no integer ID");
  }
  const pugi::xml_attribute lang = root.attribute("LANG");
  if (!lang) Warn(fileName, "has no LANG");
  // A missing attribute gives an empty string here.
  language.languageString = lang.value();

  language.LanDictionary.reserve(64);
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute key = child.attribute("key");
    if (!key) {
      Warn(fileName, "has an element <" + std::string(child.name()) + "> without key; left out");
      continue;
    }
    if (language.LanDictionary.contains(std::string_view(key.value()))) {
      engine::log::Warning("[TextManager] XML has duplicate keys. Ignoring duplicate.");
      continue;
    }
    language.LanDictionary.emplace(key.value(), TextValue(child));
  }
  return language;
}

}  // namespace Tarvo::Localization
