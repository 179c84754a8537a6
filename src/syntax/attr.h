// Attributes: `#[path]`, `#[path(tokens)]` (any delimiter) and
// `#[path = expression]`, with their tokens and spans. The argument list of
// the list form stays unparsed here; nested_meta.h reads it.
#pragma once

#include <string>
#include "syntax/one_of.h"
#include <vector>

#include "syntax/box.h"
#include "syntax/fixed_tokens.h"
#include "syntax/macro.h"
#include "syntax/optional.h"
#include "syntax/path.h"

namespace syntax {

struct MetaList {
  Path path;
  MacroDelimiter delimiter;
  TokenStream tokens;

  void write_tokens(TokenStream& out) const;
};

struct MetaNameValue {
  Path path;
  token::Eq eq;
  Box<Expr> value;

  void write_tokens(TokenStream& out) const;
};

struct Meta {
  OneOf<Path, MetaList, MetaNameValue> kind;

  const Path& path() const;
  const Path* as_path() const { return get_if<Path>(&kind); }
  const MetaList* as_list() const { return get_if<MetaList>(&kind); }
  const MetaNameValue* as_name_value() const { return get_if<MetaNameValue>(&kind); }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(Path, MetaList, MetaNameValue);

struct Attribute {
  token::Pound pound;
  Optional<token::Not> bang;  // `#![...]`: inner attribute
  token::Bracket bracket;
  Meta meta;

  const Path& path() const { return meta.path(); }
  void write_tokens(TokenStream& out) const;
};

// `#` or `#!`, as messages that show attribute syntax write it.
std::string attribute_style_text(const Attribute& attr);
// A path as messages show it: `a::b`, `::a`.
std::string path_text(const Path& path);

// Prints each attribute in turn, as a node's list of them is written.
void write_attributes(const std::vector<Attribute>& attrs, TokenStream& out);

Result<Meta> parse_meta(Parser& input);
// Zero or more `#[...]`.
Result<std::vector<Attribute>> parse_outer_attributes(Parser& input);

}  // namespace syntax
