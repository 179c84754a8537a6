// The attribute walk.
#include "internals/attr/key_walk.h"

#include "internals/ctxt.h"
#include "internals/symbol.h"
#include "syntax/attr.h"
#include "syntax/to_tokens.h"

namespace internals::attr {

// An error from one attribute is recorded in `cx` and the loop carries on, so a single run can
// report mistakes from several attributes.
void for_each_kavro_key(const ctxt::Ctxt& cx, const std::vector<syntax::Attribute>& attrs,
                        const syntax::NestedMetaHandler& handler) {
  for (const syntax::Attribute& attr : attrs) {
    if (!(attr.path() == symbol::KAVRO)) continue;
    // Only a list can be skipped here: without one `list` is null, and the attribute still goes to
    // parse_nested_meta.
    if (const syntax::MetaList* list = attr.meta.as_list(); list && list->tokens.empty()) continue;
    syntax::Status status = syntax::parse_nested_meta(attr, handler);
    if (!status.ok()) cx.syntax_error(std::move(status).error());
  }
}

std::string key_text(const syntax::Path& path) {
  std::string text = syntax::to_string(syntax::to_token_stream(path));
  std::erase(text, ' ');
  return text;
}

}  // namespace internals::attr
