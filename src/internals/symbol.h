// The fixed key texts of the `kavro` attribute grammar. Attribute readers
// compare parsed paths with these and messages print them, so a key's
// spelling lives in exactly one place.
#pragma once

#include <string>
#include <string_view>

#include "syntax/token.h"

namespace syntax {
struct Path;
}  // namespace syntax

namespace internals::symbol {

class Symbol {
 public:
  constexpr explicit Symbol(std::string_view text) : text_(text) {}

  constexpr std::string_view text() const { return text_; }
  friend constexpr bool operator==(Symbol a, Symbol b) { return a.text_ == b.text_; }

 private:
  std::string_view text_;
};

// The text form used in messages.
inline std::string to_string(Symbol symbol) { return std::string(symbol.text()); }

// A one-identifier path is the only path that can name a key. A raw
// identifier never matches: `r#rename` is written with its prefix, and the
// prefix is part of what the user wrote.
inline bool operator==(const syntax::Ident& ident, Symbol symbol) { return ident == symbol.text(); }

// A parsed key path names a key only when it is that one identifier:
// `::kavro`, `a::kavro` and `kavro<T>` do not, nor does `r#rename`.
bool operator==(const syntax::Path& path, Symbol symbol);

inline constexpr Symbol KAVRO{"kavro"};
inline constexpr Symbol RENAME{"rename"};
inline constexpr Symbol ALIAS{"alias"};
inline constexpr Symbol DEFAULT{"default"};
inline constexpr Symbol SKIP_SERIALIZING{"skip_serializing"};
inline constexpr Symbol SKIP_DESERIALIZING{"skip_deserializing"};
inline constexpr Symbol SKIP{"skip"};
inline constexpr Symbol SKIP_SERIALIZING_IF{"skip_serializing_if"};
inline constexpr Symbol SERIALIZE_WITH{"serialize_with"};
inline constexpr Symbol DESERIALIZE_WITH{"deserialize_with"};
inline constexpr Symbol WITH{"with"};
inline constexpr Symbol BOUND{"bound"};
inline constexpr Symbol BORROW{"borrow"};
inline constexpr Symbol GETTER{"getter"};
inline constexpr Symbol FLATTEN{"flatten"};
inline constexpr Symbol RENAME_ALL{"rename_all"};
inline constexpr Symbol OTHER{"other"};
inline constexpr Symbol UNTAGGED{"untagged"};
inline constexpr Symbol RENAME_ALL_FIELDS{"rename_all_fields"};
inline constexpr Symbol TRANSPARENT{"transparent"};
inline constexpr Symbol DENY_UNKNOWN_FIELDS{"deny_unknown_fields"};
inline constexpr Symbol TAG{"tag"};
inline constexpr Symbol CONTENT{"content"};
inline constexpr Symbol FROM{"from"};
inline constexpr Symbol TRY_FROM{"try_from"};
inline constexpr Symbol INTO{"into"};
inline constexpr Symbol REMOTE{"remote"};
inline constexpr Symbol FIELD_IDENTIFIER{"field_identifier"};
inline constexpr Symbol VARIANT_IDENTIFIER{"variant_identifier"};
inline constexpr Symbol CRATE{"crate"};
inline constexpr Symbol EXPECTING{"expecting"};
// Inner keys of the two-sided form `key(serialize = ..., deserialize = ...)`.
inline constexpr Symbol SERIALIZE{"serialize"};
inline constexpr Symbol DESERIALIZE{"deserialize"};
// Paths of item attributes that are not ours but are read.
inline constexpr Symbol REPR{"repr"};
inline constexpr Symbol NON_EXHAUSTIVE{"non_exhaustive"};

}  // namespace internals::symbol
