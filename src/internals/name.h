// Names under which containers, variants and fields are serialized, with the
// span of the user's token they came from. A name enters generated code as a
// string literal at that span, so errors in generated code point back at the
// user's attribute or identifier.
#pragma once

#include <compare>
#include <set>
#include <string>
#include <utility>

#include "syntax/optional.h"
#include "syntax/span.h"
#include "syntax/token.h"

// The attribute cells that `MultiName::from_attrs` consumes.
namespace internals::attr {
template <class T>
class Attr;
template <class T>
class VecAttr;
}  // namespace internals::attr

namespace internals::name {

class Name {
 public:
  // `value` is the decoded text: a string literal's content with its escapes
  // resolved, or an identifier's text.
  Name(std::string value, syntax::Span span) : value_(std::move(value)), span_(span) {}

  // The identifier's text never carries a raw prefix in our token model, so
  // `r#type` gives the name `type`.
  static Name from_ident(const syntax::Ident& ident) { return Name(ident.text, ident.span); }

  const std::string& value() const { return value_; }
  syntax::Span span() const { return span_; }

  // Order and equality are by text alone, byte by byte (so `B` < `a` < `b`
  // and `z` < `é`); the span never takes part.
  friend bool operator==(const Name& a, const Name& b) { return a.value_ == b.value_; }
  friend std::strong_ordering operator<=>(const Name& a, const Name& b) {
    return a.value_.compare(b.value_) <=> 0;
  }

  // One string literal holding the text, at the name's span.
  void write_tokens(syntax::TokenStream& out) const;

 private:
  std::string value_;
  syntax::Span span_;
};

inline const std::string& to_string(const Name& name) { return name.value(); }

class MultiName {
 public:
  // `aliases` is absent for a container, whose alias set stays empty.
  static MultiName from_attrs(Name source_name, attr::Attr<Name> ser_name, attr::Attr<Name> de_name,
                              syntax::Optional<attr::VecAttr<Name>> aliases);

  const Name& serialize_name() const { return serialize_; }
  const Name& deserialize_name() const { return deserialize_; }
  // Every name accepted when deserializing, in byte order of the text.
  const std::set<Name>& deserialize_aliases() const { return deserialize_aliases_; }

  // Whether an attribute gave the name; rename rules leave such names alone.
  bool serialize_renamed() const { return serialize_renamed_; }
  bool deserialize_renamed() const { return deserialize_renamed_; }

  // For the renaming pass: replace a name's text by its converted form,
  // keeping the span, and record the final deserialize name as an alias.
  void set_serialize_text(std::string text) { serialize_ = Name(std::move(text), serialize_.span()); }
  void set_deserialize_text(std::string text) { deserialize_ = Name(std::move(text), deserialize_.span()); }
  // A text already in the set keeps its first span.
  void insert_alias(Name alias) { deserialize_aliases_.insert(std::move(alias)); }

 private:
  MultiName(Name serialize, bool serialize_renamed, Name deserialize, bool deserialize_renamed,
            std::set<Name> aliases)
      : serialize_(std::move(serialize)),
        deserialize_(std::move(deserialize)),
        deserialize_aliases_(std::move(aliases)),
        serialize_renamed_(serialize_renamed),
        deserialize_renamed_(deserialize_renamed) {}

  // The flags last, where they share one word: every field holds a MultiName.
  Name serialize_;
  Name deserialize_;
  std::set<Name> deserialize_aliases_;
  bool serialize_renamed_;
  bool deserialize_renamed_;
};

}  // namespace internals::name
