// The item a derive is written on: a struct, an enum or a union, with its
// attributes, visibility, keyword, name, generics and fields, as the
// compiler hands it over. Parsing keeps every token and span; printing
// gives the item back as written (the where clause where the item put it).
#pragma once

#include "syntax/one_of.h"
#include <vector>

#include "syntax/attr.h"
#include "syntax/expr.h"
#include "syntax/fixed_tokens.h"
#include "syntax/generics.h"
#include "syntax/optional.h"
#include "syntax/punctuated.h"
#include "syntax/type.h"
#include "syntax/visibility.h"

namespace syntax {

struct Field {
  std::vector<Attribute> attrs;
  Visibility vis;
  Optional<Ident> ident;  // absent in a tuple body
  Optional<token::Colon> colon;
  Type ty;

  void write_tokens(TokenStream& out) const;
  // The span of the first token write_tokens writes (see first_span_of).
  Span first_span() const;
};

using FieldList = Punctuated<Field, token::Comma>;

struct FieldsNamed {
  token::Brace brace;
  FieldList named;

  void write_tokens(TokenStream& out) const;
};

struct FieldsUnnamed {
  token::Paren paren;
  FieldList unnamed;

  void write_tokens(TokenStream& out) const;
};

struct FieldsUnit {};

struct Fields {
  OneOf<FieldsUnit, FieldsNamed, FieldsUnnamed> kind;

  bool is_unit() const { return kind.index() == 0; }
  FieldsNamed* named() { return get_if<FieldsNamed>(&kind); }
  const FieldsNamed* named() const { return get_if<FieldsNamed>(&kind); }
  FieldsUnnamed* unnamed() { return get_if<FieldsUnnamed>(&kind); }
  const FieldsUnnamed* unnamed() const { return get_if<FieldsUnnamed>(&kind); }
  // The fields of either body; null for a unit body.
  FieldList* list();
  const FieldList* list() const;
  size_t size() const;
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(FieldsUnit, FieldsNamed, FieldsUnnamed);

struct Discriminant {
  token::Eq eq;
  Expr expr;
};

struct Variant {
  std::vector<Attribute> attrs;
  Ident ident;
  Fields fields;
  Optional<Discriminant> discriminant;

  void write_tokens(TokenStream& out) const;
};

struct DataStruct {
  token::Struct struct_token;
  Fields fields;
  Optional<token::Semi> semi;  // after a tuple or unit body
};

struct DataEnum {
  token::Enum enum_token;
  token::Brace brace;
  Punctuated<Variant, token::Comma> variants;
};

struct DataUnion {
  token::Union union_token;
  FieldsNamed fields;
};

struct DeriveInput {
  std::vector<Attribute> attrs;
  Visibility vis;
  Ident ident;
  Generics generics;
  OneOf<DataStruct, DataEnum, DataUnion> data;

  DataStruct* as_struct() { return get_if<DataStruct>(&data); }
  const DataStruct* as_struct() const { return get_if<DataStruct>(&data); }
  DataEnum* as_enum() { return get_if<DataEnum>(&data); }
  const DataEnum* as_enum() const { return get_if<DataEnum>(&data); }
  DataUnion* as_union() { return get_if<DataUnion>(&data); }
  const DataUnion* as_union() const { return get_if<DataUnion>(&data); }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(DataStruct, DataEnum, DataUnion);

Result<DeriveInput> parse_derive_input(Parser& input);

}  // namespace syntax
