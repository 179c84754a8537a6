// The walk over the `kavro` attributes of one item, variant or field that
// the container, variant and field readers all begin with, and the key text
// their unknown-key messages show.
#pragma once

#include <string>
#include <vector>

#include "internals/model_fwd.h"
#include "syntax/nested_meta.h"

namespace syntax {
struct Attribute;
struct Path;
}  // namespace syntax

namespace internals::attr {

// Hands every key of every `#[kavro(...)]` among `attrs` to `handler`, in
// source order. Other attributes and empty lists `#[kavro()]` are passed
// over. A failure (the handler's, or a syntax error of the list) is recorded
// and ends only that attribute; the walk goes on with the next one.
void for_each_kavro_key(const ctxt::Ctxt& cx, const std::vector<syntax::Attribute>& attrs,
                        const syntax::NestedMetaHandler& handler);

// A key path as unknown-key messages show it: its tokens with every space
// removed, `foo::bar`.
std::string key_text(const syntax::Path& path);

}  // namespace internals::attr
