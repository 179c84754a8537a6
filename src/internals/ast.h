// The checked model of the item that every generator reads: the container
// with its attributes, its variants or fields with theirs, the shape of each
// field list and the final names after the case rules. It borrows from the
// parsed item, which outlives it, and is read-only once built but for the
// transparent mark that the checks set.
#pragma once

#include <variant>
#include <vector>

#include "internals/attr/container.h"
#include "internals/attr/field.h"
#include "internals/attr/variant.h"
#include "internals/derive_kind.h"
#include "internals/model_fwd.h"
#include "internals/style.h"
#include "syntax/expr.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {
struct DeriveInput;
struct Field;
struct Generics;
struct Type;
struct Variant;
}  // namespace syntax

namespace internals::ast {

struct Field {
  // A named field's identifier exactly as written (`r#type` stays raw), or
  // an unnamed field's position at the call site.
  syntax::Member member;
  attr::Field attrs;
  const syntax::Type* ty;
  const syntax::Field* source;
};

struct Variant {
  syntax::Ident ident;
  attr::Variant attrs;
  Style style;
  std::vector<Field> fields;
  const syntax::Variant* source;
};

class Data {
 public:
  struct Enum {
    std::vector<Variant> variants;
  };
  struct Struct {
    Style style;
    std::vector<Field> fields;
  };

  explicit Data(Enum data) : kind_(std::move(data)) {}
  explicit Data(Struct data) : kind_(std::move(data)) {}

  Enum* as_enum() { return std::get_if<Enum>(&kind_); }
  const Enum* as_enum() const { return std::get_if<Enum>(&kind_); }
  Struct* as_struct() { return std::get_if<Struct>(&kind_); }
  const Struct* as_struct() const { return std::get_if<Struct>(&kind_); }

  // A struct's fields, or the fields of every variant one after the other.
  std::vector<const Field*> all_fields() const;
  // Whether any of those fields has a `getter`.
  bool has_getter() const;

 private:
  std::variant<Enum, Struct> kind_;
};

struct Container {
  syntax::Ident ident;
  attr::Container attrs;
  Data data;
  const syntax::Generics* generics;
  // Errors about the whole item are spanned by it.
  const syntax::DeriveInput* source;

  // Reads every attribute, renames, and runs the consistency checks,
  // recording every user error in `cx`. Gives nothing only for a union.
  // `item` must outlive the model and stay where it is. Defined with the
  // other builders in ast_builder.cpp, above the checks.
  static syntax::Optional<Container> from_ast(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, DeriveKind derive,
                                              const syntax::Ident& private_ident);
};

}  // namespace internals::ast
