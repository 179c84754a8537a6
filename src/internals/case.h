// Case-conversion rules named by `rename_all` and `rename_all_fields`: the
// lookup of a rule by its text and the two conversions, one for variant
// identifiers (written in PascalCase) and one for field identifiers (written
// in snake_case). The namespace carries a trailing underscore because `case`
// is a keyword.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace internals::case_ {

// The failure of a rule lookup. It borrows the rejected text from the caller.
struct ParseError {
  std::string_view unknown;

  // The message a failed lookup reports.
  std::string to_string() const;
};

class RenameRule {
 public:
  enum Value : uint8_t {
    None,
    LowerCase,
    UpperCase,
    PascalCase,
    CamelCase,
    SnakeCase,
    ScreamingSnakeCase,
    KebabCase,
    ScreamingKebabCase,
  };

  constexpr RenameRule() = default;
  constexpr RenameRule(Value value) : value_(value) {}
  // Lets rules be compared and switched over like the enumeration.
  constexpr operator Value() const { return value_; }

  // Exact, case-sensitive match against the rule texts.
  static std::variant<RenameRule, ParseError> from_str(std::string_view text);

  std::string apply_to_variant(std::string_view variant) const;
  std::string apply_to_field(std::string_view field) const;

  // This rule unless it is `None`. (`or` is an operator token in C++.)
  constexpr RenameRule or_(RenameRule other) const { return value_ == None ? other : *this; }

 private:
  Value value_ = None;
};

struct RenameRuleText {
  std::string_view text;
  RenameRule rule;
};

// Lookup order, and the order in which the lookup error lists the texts.
inline constexpr std::array<RenameRuleText, 8> RENAME_RULES{{
    {"lowercase", RenameRule::LowerCase},
    {"UPPERCASE", RenameRule::UpperCase},
    {"PascalCase", RenameRule::PascalCase},
    {"camelCase", RenameRule::CamelCase},
    {"snake_case", RenameRule::SnakeCase},
    {"SCREAMING_SNAKE_CASE", RenameRule::ScreamingSnakeCase},
    {"kebab-case", RenameRule::KebabCase},
    {"SCREAMING-KEBAB-CASE", RenameRule::ScreamingKebabCase},
}};

}  // namespace internals::case_
