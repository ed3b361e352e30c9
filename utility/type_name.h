// The full dotted name of a game class ("Tarvo.Localization.TextManager"), as the singleton messages print
// it. Each class states its own name rather than relying on a demangled compiler name, which differs
// between compilers and spells namespaces with "::".
#pragma once

#include <concepts>
#include <string_view>

namespace Tarvo::Utility {

template <class T>
concept NamedType = requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// The class's kTypeName.
template <class T>
constexpr std::string_view TypeName() {
  static_assert(NamedType<T>, "give the class `static constexpr std::string_view kTypeName = \"Namespace.Class\";`");
  return T::kTypeName;
}

}  // namespace Tarvo::Utility
