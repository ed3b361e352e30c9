// The analytics service's vocabulary: the dependency check's statuses, its predefined event names, and event
// parameters (a name with a text or a 64-bit integer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine::analytics {

enum class DependencyStatus {
  Available,                    // everything the service needs is there
  UnavailableDisabled,          // switched off on this device
  UnavailableInvalid,           // present but unusable
  UnavailableMissing,           // not there, and could not be made
  UnavailablePermission,        // there, but the service may not use it
  UnavailableUpdateRequired,    // too old
  UnavailableUpdating,          // being updated; try again later
  UnavailableOther,             // anything else
};
std::string_view DependencyStatusName(DependencyStatus status);   // "Available", "UnavailablePermission", …

inline constexpr std::string_view kEventLevelStart = "level_start";   // predefined: a level (game) starts
inline constexpr std::string_view kEventLevelEnd = "level_end";       // predefined: a level (game) ends

class Parameter {
 public:
  Parameter(std::string name, std::string value) : _name(std::move(name)), _value(std::move(value)) {}   // text
  Parameter(std::string name, const char* value) : _name(std::move(name)), _value(std::string(value)) {}  // text
  Parameter(std::string name, std::int64_t value) : _name(std::move(name)), _value(value) {}            // integer

  const std::string& Name() const { return _name; }
  bool IsText() const { return std::holds_alternative<std::string>(_value); }   // else an integer
  const std::string& Text() const { return std::get<std::string>(_value); }    // only for a text
  std::int64_t Integer() const { return std::get<std::int64_t>(_value); }      // only for an integer
  std::string_view KindName() const { return IsText() ? "string" : "int"; }    // as written to the file
  friend bool operator==(const Parameter&, const Parameter&) = default;

 private:
  std::string _name;
  std::variant<std::string, std::int64_t> _value;
};

}  // namespace engine::analytics
