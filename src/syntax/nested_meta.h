// The reader of attribute argument lists such as `#[kavro(rename = "a",
// skip, bound(serialize = "T: Clone"))]`: a loop over items `key`,
// `key = value` and `key(...)`, separated by commas, a trailing comma
// allowed. Each item's key is handed to a handler with the input right after
// it; the handler reads the value it expects. Keys may be keywords (`crate`).
#pragma once

#include <string>

#include "syntax/attr.h"
#include "syntax/function_ref.h"
#include "syntax/parser.h"
#include "syntax/path.h"

namespace syntax {

class NestedMeta;
using NestedMetaHandler = FunctionRef<Status(NestedMeta&)>;

class NestedMeta {
 public:
  NestedMeta(Path path, Parser& input) : path(std::move(path)), input(input) {}

  // The key of this item.
  const Path path;
  // The list, positioned right after the key.
  Parser& input;

  // Reads the `=` of `key = value` ("expected `=`" otherwise) and gives the
  // input positioned at the value.
  Result<Parser*> value();
  // Reads `key(...)`, handing every inner item to `handler`.
  Status parse_nested_meta(const NestedMetaHandler& handler);
  // An error spanned from the key's first identifier to the last token read
  // so far (the value, when the handler has read one).
  Error error(std::string message) const;
};

// Reads every item of `input` up to its end.
Status parse_nested_meta(Parser& input, const NestedMetaHandler& handler);

// Reads the argument list of `#[path(...)]`. A bare `#[path]` and
// `#[path = ...]` are refused: "expected attribute arguments in
// parentheses: #[path(...)]" spanned by the path, and "expected
// parentheses: #[path(...)]" at the `=`.
Status parse_nested_meta(const Attribute& attr, const NestedMetaHandler& handler);

// Parses the attribute's argument list with `parse`, which must read all of
// it; the same refusals as above for the other two forms.
Status parse_attribute_args(const Attribute& attr, FunctionRef<Status(Parser&)> parse);

}  // namespace syntax
