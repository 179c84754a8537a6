// The `kavro` attributes of the item itself, read once per expansion into a
// read-only value that every generator consults: names, case rules, bounds,
// the enum representation, conversions, remote derives, the identifier-enum
// role, and the two attributes of the language that matter here
// (`#[non_exhaustive]` and `packed` in `#[repr(...)]`). Also the value
// types of the two decisions that look at several keys: TagType and
// Identifier.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "internals/attr/default.h"
#include "internals/attr/predicates.h"
#include "internals/attr/rename_all_rules.h"
#include "internals/model_fwd.h"
#include "internals/name.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace syntax {
struct DeriveInput;
}  // namespace syntax

namespace internals::attr {

class BoolAttr;
template <class T>
class Attr;

// The enum representation. The tag and content keys are owned texts, as
// decoded from the attribute's string literals.
class TagType {
 public:
  enum class Kind : uint8_t { External, Internal, Adjacent, None };

  static TagType external() { return TagType(Kind::External, {}, {}); }
  static TagType internal(std::string tag) { return TagType(Kind::Internal, std::move(tag), {}); }
  static TagType adjacent(std::string tag, std::string content) {
    return TagType(Kind::Adjacent, std::move(tag), std::move(content));
  }
  static TagType none() { return TagType(Kind::None, {}, {}); }

  Kind kind() const { return kind_; }
  // The tag key of `Internal` and `Adjacent`; empty for the others.
  const std::string& tag() const { return tag_; }
  // The content key of `Adjacent`; empty for the others.
  const std::string& content() const { return content_; }

  friend bool operator==(const TagType&, const TagType&) = default;

 private:
  TagType(Kind kind, std::string tag, std::string content)
      : kind_(kind), tag_(std::move(tag)), content_(std::move(content)) {}

  Kind kind_;
  std::string tag_;
  std::string content_;
};

// Whether the enum is a field or variant identifier. Only enums are ever
// `Field` or `Variant`.
enum class Identifier : uint8_t { No, Field, Variant };

class Container {
 public:
  // Never fails: every user error is recorded in `cx`, and the model holds
  // whatever could still be read.
  static Container from_ast(const ctxt::Ctxt& cx, const syntax::DeriveInput& item);

  const name::MultiName& name() const { return name_; }
  bool transparent() const { return transparent_; }
  bool deny_unknown_fields() const { return deny_unknown_fields_; }
  // `default` is a keyword in C++, hence the underscore.
  const Default& default_() const { return default_value_; }
  RenameAllRules rename_all_rules() const { return rename_all_rules_; }
  RenameAllRules rename_all_fields_rules() const { return rename_all_fields_rules_; }
  syntax::Optional<std::span<const syntax::WherePredicate>> ser_bound() const { return view_of(ser_bound_); }
  syntax::Optional<std::span<const syntax::WherePredicate>> de_bound() const { return view_of(de_bound_); }
  const TagType& tag() const { return tag_; }
  const syntax::Type* type_from() const { return ptr(type_from_); }
  const syntax::Type* type_try_from() const { return ptr(type_try_from_); }
  const syntax::Type* type_into() const { return ptr(type_into_); }
  const syntax::Path* remote() const { return ptr(remote_); }
  Identifier identifier() const { return identifier_; }
  const syntax::Path* custom_kavro_path() const { return ptr(custom_kavro_path_); }
  bool is_packed() const { return is_packed_; }
  syntax::Optional<std::string_view> expecting() const {
    if (!expecting_) return std::nullopt;
    return std::string_view(*expecting_);
  }
  bool non_exhaustive() const { return non_exhaustive_; }

 private:
  explicit Container(name::MultiName name) : name_(std::move(name)) {}

  template <class T>
  static const T* ptr(const syntax::Optional<T>& value) {
    return value ? &*value : nullptr;
  }

  name::MultiName name_;
  bool transparent_ = false;
  bool deny_unknown_fields_ = false;
  Default default_value_ = Default::none();
  RenameAllRules rename_all_rules_;
  RenameAllRules rename_all_fields_rules_;
  syntax::Optional<Predicates> ser_bound_;
  syntax::Optional<Predicates> de_bound_;
  TagType tag_ = TagType::external();
  syntax::Optional<syntax::Type> type_from_;
  syntax::Optional<syntax::Type> type_try_from_;
  syntax::Optional<syntax::Type> type_into_;
  syntax::Optional<syntax::Path> remote_;
  Identifier identifier_ = Identifier::No;
  syntax::Optional<syntax::Path> custom_kavro_path_;
  bool is_packed_ = false;
  syntax::Optional<std::string> expecting_;
  bool non_exhaustive_ = false;
};

// Decides the enum representation from the `untagged`, `tag` and `content`
// keys, reporting conflicts at the keys that caused them, and the first
// tuple variant of an internally tagged enum.
TagType decide_tag(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, BoolAttr untagged,
                   Attr<std::string> internal_tag, Attr<std::string> content);

// Decides the identifier role; the two keys exclude each other and apply
// only to enums.
Identifier decide_identifier(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, BoolAttr field_identifier,
                             BoolAttr variant_identifier);

}  // namespace internals::attr
