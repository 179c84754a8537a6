// Finds the struct, enum and union items of a lexed source file, at the top
// level and inside inline modules, with the derives each one asks for, and
// writes a file back out with its items replaced.
#pragma once

#include <functional>
#include <string>
#include <string_view>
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

// Receives each item found and its tokens as written (attributes and all),
// and returns what takes their place.
using ItemReplacer = std::function<syntax::TokenStream(const FoundItem& item, const syntax::TokenStream& as_written)>;

// The file with every item that find_items finds replaced, each in its own
// module; everything else as it was.
syntax::TokenStream replace_items(const syntax::TokenStream& file, const ItemReplacer& replace);

// An item as written with the derives named `derives` taken out of its
// `#[derive(...)]` lists (a list left empty goes with its attribute) and every
// `#[<helper>...]` attribute removed at any depth, since no derive is left to
// claim them: the item as it must stand for those derives' expansions to
// compile beside it as source.
syntax::TokenStream without_derives(const syntax::TokenStream& as_written, const std::vector<std::string>& derives,
                                    std::string_view helper);

}  // namespace kavro_expand
