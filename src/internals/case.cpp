// Rule lookup and the variant and field conversions. Case changes touch ASCII
// letters only; the one Unicode-aware step is the word split of the snake
// form, which opens a word at every uppercase character, non-ASCII ones
// included (`FooÄr` becomes `foo_Är`).
#include "internals/case.h"

#include <algorithm>
#include <cstddef>

#include "syntax/literal.h"
#include "syntax/unicode.h"

namespace internals::case_ {

namespace {

// Identifiers are valid UTF-8; a malformed byte counts as one character that
// is not a letter.
char32_t next_char(std::string_view text, size_t& pos) {
  syntax::unicode::Decoded decoded = syntax::unicode::decode_utf8(text, pos);
  if (decoded.length == 0) {
    ++pos;
    return 0xFFFD;
  }
  pos += decoded.length;
  return decoded.code_point;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Bytewise is enough: UTF-8 bytes of non-ASCII characters are never ASCII.
std::string ascii_lowered(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

std::string ascii_raised(std::string text) {
  for (char& c : text) c = ascii_upper(c);
  return text;
}

std::string first_lowered(std::string text) {
  if (!text.empty()) text[0] = ascii_lower(text[0]);
  return text;
}

std::string underscores_to_hyphens(std::string text) {
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}

// Every uppercase character after the first opens a word, so a run of
// capitals splits letter by letter (`JSONValue` gives `j_s_o_n_value`).
std::string variant_snake_form(std::string_view variant) {
  std::string snake;
  snake.reserve(variant.size() + variant.size() / 2);
  for (size_t pos = 0; pos < variant.size();) {
    size_t start = pos;
    char32_t c = next_char(variant, pos);
    if (start != 0 && syntax::unicode::is_uppercase(c)) snake += '_';
    for (size_t i = start; i < pos; ++i) snake += ascii_lower(variant[i]);
  }
  return snake;
}

// Underscores separate words and are dropped; each word's first character is
// raised and the rest keep their case. Working on bytes is safe: the lead byte
// of a non-ASCII character clears the flag and is left as it is.
std::string field_pascal_form(std::string_view field) {
  std::string pascal;
  pascal.reserve(field.size());
  bool raise = true;
  for (char c : field) {
    if (c == '_') {
      raise = true;
    } else if (raise) {
      pascal += ascii_upper(c);
      raise = false;
    } else {
      pascal += c;
    }
  }
  return pascal;
}

}  // namespace

std::variant<RenameRule, ParseError> RenameRule::from_str(std::string_view text) {
  for (const RenameRuleText& row : RENAME_RULES) {
    if (row.text == text) return row.rule;
  }
  return ParseError{text};
}

std::string RenameRule::apply_to_variant(std::string_view variant) const {
  switch (value_) {
    case None:
    case PascalCase:
      return std::string(variant);
    case LowerCase:
      return ascii_lowered(std::string(variant));
    case UpperCase:
      return ascii_raised(std::string(variant));
    case CamelCase:
      return first_lowered(std::string(variant));
    case SnakeCase:
      return variant_snake_form(variant);
    case ScreamingSnakeCase:
      return ascii_raised(variant_snake_form(variant));
    case KebabCase:
      return underscores_to_hyphens(variant_snake_form(variant));
    case ScreamingKebabCase:
      return underscores_to_hyphens(ascii_raised(variant_snake_form(variant)));
  }
  return std::string(variant);
}

std::string RenameRule::apply_to_field(std::string_view field) const {
  switch (value_) {
    case None:
    case LowerCase:
    case SnakeCase:
      return std::string(field);
    case UpperCase:
    case ScreamingSnakeCase:
      return ascii_raised(std::string(field));
    case PascalCase:
      return field_pascal_form(field);
    case CamelCase:
      return first_lowered(field_pascal_form(field));
    case KebabCase:
      return underscores_to_hyphens(std::string(field));
    case ScreamingKebabCase:
      return underscores_to_hyphens(ascii_raised(std::string(field)));
  }
  return std::string(field);
}

std::string ParseError::to_string() const {
  std::string message = "unknown rename rule `rename_all = " + syntax::debug_str(unknown) + "`, expected one of ";
  for (size_t i = 0; i < RENAME_RULES.size(); ++i) {
    if (i != 0) message += ", ";
    message += syntax::debug_str(RENAME_RULES[i].text);
  }
  return message;
}

}  // namespace internals::case_
