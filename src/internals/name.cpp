// Printing of names into generated code and assembly of multi-names from the
// rename and alias cells.
#include "internals/name.h"

#include "internals/attr/cells.h"

namespace internals::name {

// The literal is built from the decoded text, so escaping is left to `Literal::string`.
void Name::write_tokens(syntax::TokenStream& out) const { out.push(syntax::Literal::string(value_, span_)); }

// Each side falls back on its own to `source_name`, text and span together, when its cell is
// empty.
MultiName MultiName::from_attrs(Name source_name, attr::Attr<Name> ser_name, attr::Attr<Name> de_name,
                                syntax::Optional<attr::VecAttr<Name>> aliases) {
  std::set<Name> alias_set;
  if (aliases) {
    // Inserts in the order the cell hands them out; `std::set` drops a later alias of equal text.
    for (Name& alias : std::move(*aliases).get()) alias_set.insert(std::move(alias));
  }

  syntax::Optional<Name> ser_rename = std::move(ser_name).get();
  syntax::Optional<Name> de_rename = std::move(de_name).get();
  bool ser_renamed = ser_rename.has_value();
  bool de_renamed = de_rename.has_value();
  // Copies `source_name`, because the deserialize side below may still need it; only that last use
  // may move it.
  Name serialize = ser_renamed ? std::move(*ser_rename) : source_name;
  Name deserialize = de_renamed ? std::move(*de_rename) : std::move(source_name);
  return MultiName(std::move(serialize), ser_renamed, std::move(deserialize), de_renamed, std::move(alias_set));
}

}  // namespace internals::name
