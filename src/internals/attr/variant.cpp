// Reading of one enum variant's `kavro` attributes, and its renaming by the
// container's case rule.
#include "internals/attr/variant.h"

#include "internals/attr/cells.h"
#include "internals/attr/key_walk.h"
#include "internals/attr/shared_keys.h"
#include "internals/attr/type_predicates.h"
#include "internals/attr/value_readers.h"
#include "internals/ctxt.h"
#include "internals/style.h"
#include "internals/symbol.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/lit_str.h"
#include "syntax/nested_meta.h"

namespace internals::attr {

// Gathers the attributes of one enum variant into cells, then moves the cells' contents into a new
// Variant. The walk over the keys fills the cells, and a key that covers both directions, such as
// `skip`, fills one for each. User errors go to `cx` and a Variant is returned even then, built
// from what the cells hold. The second step, `rename_by_rules`, needs the container's case rule
// and so runs on the finished Variant.
Variant Variant::from_ast(const ctxt::Ctxt& cx, const syntax::Variant& variant) {
  using case_::RenameRule;
  using syntax::NestedMeta;
  using syntax::Status;

  auto ser_name = Attr<name::Name>::none(cx, symbol::RENAME);
  auto de_name = Attr<name::Name>::none(cx, symbol::RENAME);
  // Holds the `alias` values and also the deserialize renames, so a second `rename(deserialize =
  // ...)` adds a name here and is no duplicate.
  auto de_aliases = VecAttr<name::Name>::none(cx, symbol::RENAME);
  auto skip_deserializing = BoolAttr::none(cx, symbol::SKIP_DESERIALIZING);
  auto skip_serializing = BoolAttr::none(cx, symbol::SKIP_SERIALIZING);
  auto rename_all_ser_rule = Attr<RenameRule>::none(cx, symbol::RENAME_ALL);
  auto rename_all_de_rule = Attr<RenameRule>::none(cx, symbol::RENAME_ALL);
  auto ser_bound = Attr<Predicates>::none(cx, symbol::BOUND);
  auto de_bound = Attr<Predicates>::none(cx, symbol::BOUND);
  auto other = BoolAttr::none(cx, symbol::OTHER);
  auto serialize_with = Attr<syntax::ExprPath>::none(cx, symbol::SERIALIZE_WITH);
  auto deserialize_with = Attr<syntax::ExprPath>::none(cx, symbol::DESERIALIZE_WITH);
  auto borrow = Attr<BorrowAttribute>::none(cx, symbol::BORROW);
  auto untagged = BoolAttr::none(cx, symbol::UNTAGGED);

  for_each_kavro_key(cx, variant.attrs, [&](NestedMeta& meta) -> Status {
    const syntax::Path& key = meta.path;
    if (key == symbol::RENAME) {
      // #[kavro(rename = "foo")], #[kavro(rename(serialize = "foo", deserialize = "bar"))]
      set_multiple_renames(meta, KAVRO_TRY(get_multiple_renames(cx, meta)), ser_name, de_name, de_aliases);
    } else if (key == symbol::ALIAS) {
      if (auto literal = KAVRO_TRY(get_lit_str(cx, symbol::ALIAS, meta))) de_aliases.insert(key, name_of(*literal));
    } else if (key == symbol::RENAME_ALL) {
      // This rule is for the variant's own fields. The variant's own name is converted by the
      // rules passed to `rename_by_rules`.
      KAVRO_TRY(set_rename_rules(cx, symbol::RENAME_ALL, meta, rename_all_ser_rule, rename_all_de_rule));
    } else if (key == symbol::SKIP) {
      // Both cells are set under this key, so `skip, skip_serializing` is reported as a duplicate
      // at the second key.
      skip_serializing.set_true(key);
      skip_deserializing.set_true(key);
    } else if (key == symbol::SKIP_DESERIALIZING) {
      skip_deserializing.set_true(key);
    } else if (key == symbol::SKIP_SERIALIZING) {
      skip_serializing.set_true(key);
    } else if (key == symbol::OTHER) {
      other.set_true(key);
    } else if (key == symbol::BOUND) {
      KAVRO_TRY(set_bounds(cx, meta, ser_bound, de_bound));
    } else if (is_with_key(key)) {
      KAVRO_TRY(set_with(cx, meta, serialize_with, deserialize_with));
    } else if (key == symbol::BORROW) {
      BorrowAttribute setting{key, std::nullopt};
      // The value is parsed before the variant's shape is checked, so `borrow = ` on a unit
      // variant reports the missing expression and not the newtype message.
      if (meta.input.peek_punct("=")) setting.lifetimes = KAVRO_TRY(parse_lit_into_lifetimes(cx, meta));
      if (ast::style_of(variant.fields) == ast::Style::Newtype) {
        borrow.set(key, std::move(setting));
      } else {
        // Recorded without returning an error status, so the keys after this one are still read.
        cx.error_spanned_by(variant, "#[kavro(borrow)] may only be used on newtype variants");
      }
    } else if (key == symbol::UNTAGGED) {
      untagged.set_true(key);
    } else {
      return meta.error(syntax::format("unknown kavro variant attribute `{}`", key_text(key)));
    }
    return syntax::ok_status();
  });

  // `unraw` makes `r#E` the name `E`. The identifier stands in for each side no attribute named:
  // with only `rename(deserialize = "x")` on `C`, the serialize name stays `C`.
  Variant model(name::MultiName::from_attrs(name::Name::from_ident(unraw(variant.ident)), std::move(ser_name),
                                            std::move(de_name), std::move(de_aliases)));
  // An absent rule becomes `None`, the one value that `or_` replaces with a fallback.
  model.rename_all_rules_ = RenameAllRules{std::move(rename_all_ser_rule).get().value_or(RenameRule::None),
                                           std::move(rename_all_de_rule).get().value_or(RenameRule::None)};
  model.ser_bound_ = std::move(ser_bound).get();
  model.de_bound_ = std::move(de_bound).get();
  model.skip_deserializing_ = skip_deserializing.get();
  model.skip_serializing_ = skip_serializing.get();
  model.other_ = other.get();
  model.serialize_with_ = std::move(serialize_with).get();
  model.deserialize_with_ = std::move(deserialize_with).get();
  model.borrow_ = std::move(borrow).get();
  model.untagged_ = untagged.get();
  return model;
}

// The conversion must be the variant one: the snake rule turns `FooBar` into `foo_bar` here, while
// `apply_to_field` would return it unchanged.
void Variant::rename_by_rules(RenameAllRules rules, DeriveKind derive) {
  apply_rename_rules(name_, rules, &case_::RenameRule::apply_to_variant, derive);
}

}  // namespace internals::attr
