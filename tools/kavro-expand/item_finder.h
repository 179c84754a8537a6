// Finds the struct, enum and union items of a lexed source file, at the top
// level and inside inline modules, with the derives each one asks for.
#pragma once

#include <string>
#include <vector>

#include "syntax/token.h"

namespace kavro_expand {

struct FoundItem {
  std::string ident;
  // The item as the compiler hands it to a derive: every attribute but the
  // `#[derive(...)]` ones, then the item itself.
  syntax::TokenStream tokens;
  // The last path segment of every derive named in `#[derive(...)]`, in order.
  std::vector<std::string> derives;
};

std::vector<FoundItem> find_items(const syntax::TokenStream& file);

}  // namespace kavro_expand
