// Reading of the item's own `kavro` attributes and of `#[non_exhaustive]`
// and `#[repr(packed)]`, and the two decisions that look at several keys at
// once: the enum representation and the identifier role.
#include "internals/attr/container.h"

#include "internals/attr/cells.h"
#include "internals/attr/key_walk.h"
#include "internals/attr/shared_keys.h"
#include "internals/attr/type_predicates.h"
#include "internals/attr/value_readers.h"
#include "internals/ctxt.h"
#include "internals/style.h"
#include "internals/symbol.h"
#include "syntax/attr.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/lit_str.h"
#include "syntax/nested_meta.h"
#include "syntax/parser.h"

namespace internals::attr {

namespace {

using syntax::NestedMeta;
using syntax::Status;

// Structs and unions both answer false, so the "enums" messages below cover unions too.
bool is_enum(const syntax::DeriveInput& item) { return item.as_enum() != nullptr; }

// A struct whose body is braces or parentheses, possibly empty.
bool is_struct_with_fields(const syntax::DeriveInput& item) {
  // `as_struct` gives null for enums and unions, so they fail here as well. `struct S {}` and
  // `struct S(u8);` pass, `struct S;` does not.
  const syntax::DataStruct* s = item.as_struct();
  return s && !s->fields.is_unit();
}

// The narrower test that `tag` needs: a tuple struct such as `struct S(u8, u8);` has fields but no
// names to put a tag beside.
bool is_struct_with_named_fields(const syntax::DeriveInput& item) {
  const syntax::DataStruct* s = item.as_struct();
  return s && s->fields.named() != nullptr;
}

// `packed` as a top-level argument of any `#[repr(...)]`, `packed(2)`
// included. A `repr` this cannot read is the compiler's to reject, so its
// errors are dropped.
bool has_packed_repr(const syntax::DeriveInput& item) {
  // Set from inside the lambda and never cleared, so a `packed` seen before a parse error, or in
  // an earlier `repr`, still counts.
  bool packed = false;
  for (const syntax::Attribute& attr : item.attrs) {
    if (!(attr.path() == symbol::REPR)) continue;
    (void)syntax::parse_attribute_args(attr, [&](syntax::Parser& input) -> Status {
      // Walks whole token trees, commas included. `packed(2)` arrives as the identifier and then a
      // group, so it matches; in `align(packed)` the inner word is hidden inside the group and
      // does not.
      while (!input.is_empty()) {
        syntax::TokenTree tree = KAVRO_TRY(input.parse_token_tree());
        if (tree.is_ident("packed")) packed = true;
      }
      return syntax::ok_status();
    });
  }
  return packed;
}

// Matches the bare path form alone: `#[non_exhaustive(x)]` has arguments, so `as_path` gives null
// and the attribute is passed over.
bool has_non_exhaustive(const syntax::DeriveInput& item) {
  for (const syntax::Attribute& attr : item.attrs) {
    const syntax::Path* path = attr.meta.as_path();
    if (path && *path == symbol::NON_EXHAUSTIVE) return true;
  }
  return false;
}

// One cell per setting of the item, filled by the key handler while the
// attributes are walked and consumed when the model is built.
struct ContainerCells {
  // Cells have no default constructor, so a new member needs an entry in the constructor naming
  // its key. They keep a pointer to `cx`, which must outlive them.
  explicit ContainerCells(const ctxt::Ctxt& cx);

  // Both directions answer to the key `rename`. Writing `rename = "a"` twice therefore fills two
  // cells twice and records two identical errors.
  Attr<name::Name> ser_name;
  Attr<name::Name> de_name;
  BoolAttr transparent;
  BoolAttr deny_unknown_fields;
  Attr<Default> default_value;
  // The directions are separate cells because `rename_all(serialize = "camelCase")` sets one and
  // must leave the other at its default.
  Attr<case_::RenameRule> rename_all_ser_rule;
  Attr<case_::RenameRule> rename_all_de_rule;
  Attr<case_::RenameRule> rename_all_fields_ser_rule;
  Attr<case_::RenameRule> rename_all_fields_de_rule;
  Attr<Predicates> ser_bound;
  Attr<Predicates> de_bound;
  // `untagged`, `internal_tag` and `content` are judged together in `decide_tag`. They stay cells
  // until then because the conflict errors need the tokens of their keys.
  BoolAttr untagged;
  Attr<std::string> internal_tag;
  Attr<std::string> content;
  Attr<syntax::Type> type_from;
  Attr<syntax::Type> type_try_from;
  Attr<syntax::Type> type_into;
  Attr<syntax::Path> remote;
  // `decide_identifier` weighs these two against each other after the walk, whatever order they
  // were written in.
  BoolAttr field_identifier;
  BoolAttr variant_identifier;
  Attr<syntax::Path> kavro_path;
  Attr<std::string> expecting;
};

// The symbol given to a cell is the name its duplicate error prints, so it has to be the key as
// the user writes it: `type_from` reports as `from`, and `kavro_path` as `crate`.
ContainerCells::ContainerCells(const ctxt::Ctxt& cx)
    : ser_name(Attr<name::Name>::none(cx, symbol::RENAME)),
      de_name(Attr<name::Name>::none(cx, symbol::RENAME)),
      transparent(BoolAttr::none(cx, symbol::TRANSPARENT)),
      deny_unknown_fields(BoolAttr::none(cx, symbol::DENY_UNKNOWN_FIELDS)),
      default_value(Attr<Default>::none(cx, symbol::DEFAULT)),
      rename_all_ser_rule(Attr<case_::RenameRule>::none(cx, symbol::RENAME_ALL)),
      rename_all_de_rule(Attr<case_::RenameRule>::none(cx, symbol::RENAME_ALL)),
      rename_all_fields_ser_rule(Attr<case_::RenameRule>::none(cx, symbol::RENAME_ALL_FIELDS)),
      rename_all_fields_de_rule(Attr<case_::RenameRule>::none(cx, symbol::RENAME_ALL_FIELDS)),
      ser_bound(Attr<Predicates>::none(cx, symbol::BOUND)),
      de_bound(Attr<Predicates>::none(cx, symbol::BOUND)),
      untagged(BoolAttr::none(cx, symbol::UNTAGGED)),
      internal_tag(Attr<std::string>::none(cx, symbol::TAG)),
      content(Attr<std::string>::none(cx, symbol::CONTENT)),
      type_from(Attr<syntax::Type>::none(cx, symbol::FROM)),
      type_try_from(Attr<syntax::Type>::none(cx, symbol::TRY_FROM)),
      type_into(Attr<syntax::Type>::none(cx, symbol::INTO)),
      remote(Attr<syntax::Path>::none(cx, symbol::REMOTE)),
      field_identifier(BoolAttr::none(cx, symbol::FIELD_IDENTIFIER)),
      variant_identifier(BoolAttr::none(cx, symbol::VARIANT_IDENTIFIER)),
      kavro_path(Attr<syntax::Path>::none(cx, symbol::CRATE)),
      expecting(Attr<std::string>::none(cx, symbol::EXPECTING)) {}

// `default`, bare or with a function path: only structs with fields have
// fields to fill.
Status read_default(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, NestedMeta& meta,
                    Attr<Default>& default_value) {
  // The cells get this path as their object, so a duplicate is spanned by the key alone.
  // `meta.error` after a value has been read covers key and value, as in `default = "make"`.
  const syntax::Path& key = meta.path;
  // Peeking leaves the `=` in the input for the literal reader, which expects to read it itself.
  if (meta.input.peek_punct("=")) {
    // #[kavro(default = "...")]
    if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::DEFAULT, meta))) {
      // The item kind is tested after the value has been read. A refused literal thus gets its own
      // error and no second one about the item, and the input already stands behind the value.
      if (is_struct_with_fields(item)) {
        default_value.set(key, Default::function(std::move(*path)));
      } else if (item.as_struct()) {
        // `struct S;` gets a different message from an enum or union: it is a struct, but has
        // nothing to fill.
        cx.syntax_error(meta.error("#[kavro(default = \"...\")] can only be used on structs that have fields"));
      } else {
        cx.syntax_error(meta.error("#[kavro(default = \"...\")] can only be used on structs"));
      }
    }
  } else if (is_struct_with_fields(item)) {
    // The bare form stores a marker without a path, which the model later tells apart from
    // `Default::function` by its kind.
    default_value.set(key, Default::type_default());
  } else if (const syntax::DataStruct* unit = item.as_struct()) {
    // The empty field list prints no tokens, so this lands at the call site.
    cx.error_spanned_by(unit->fields, "#[kavro(default)] can only be used on structs that have fields");
  } else {
    // Enums and unions end up here. No value was read, so the error covers just the key.
    cx.syntax_error(meta.error("#[kavro(default)] can only be used on structs"));
  }
  // A misplaced `default` is recorded, not returned, so the walk goes on to the next key of the
  // same attribute.
  return syntax::ok_status();
}

// The key handler: tests the key against the container keys in order; the
// first match reads its value and sets its cells.
Status read_container_key(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, NestedMeta& meta,
                          ContainerCells& cells) {
  // A failure passed up through `KAVRO_TRY` ends the current attribute, while an error recorded in
  // `cx` does not. Each branch must therefore consume its key's value before it complains about
  // the item.
  const syntax::Path& key = meta.path;
  if (key == symbol::RENAME) {
    // #[kavro(rename = "foo")], #[kavro(rename(serialize = "foo", deserialize = "bar"))]
    auto [ser, de] = KAVRO_TRY(get_renames(cx, symbol::RENAME, meta));
    // The two names are set independently. With `rename(deserialize = "In")` the serialize cell
    // stays empty, and that name falls back to the item's identifier.
    if (ser) cells.ser_name.set(key, name_of(*ser));
    if (de) cells.de_name.set(key, name_of(*de));
  } else if (key == symbol::RENAME_ALL) {
    KAVRO_TRY(set_rename_rules(cx, symbol::RENAME_ALL, meta, cells.rename_all_ser_rule, cells.rename_all_de_rule));
  } else if (key == symbol::RENAME_ALL_FIELDS) {
    // The value rules apply on both sides of this test, but the cells are filled for enums alone;
    // elsewhere the model keeps `RenameRule::None`.
    if (is_enum(item)) {
      KAVRO_TRY(set_rename_rules(cx, symbol::RENAME_ALL_FIELDS, meta, cells.rename_all_fields_ser_rule,
                                 cells.rename_all_fields_de_rule));
    } else {
      // The value is read all the same: a broken one ends the attribute first.
      KAVRO_TRY(get_renames(cx, symbol::RENAME_ALL_FIELDS, meta));
      cx.syntax_error(meta.error("#[kavro(rename_all_fields)] can only be used on enums"));
    }
  } else if (key == symbol::TRANSPARENT) {
    // Set without looking at the item. Whether it may be transparent is judged once the model
    // exists, so even a unit struct gets the flag here.
    cells.transparent.set_true(key);
  } else if (key == symbol::DENY_UNKNOWN_FIELDS) {
    cells.deny_unknown_fields.set_true(key);
  } else if (key == symbol::DEFAULT) {
    KAVRO_TRY(read_default(cx, item, meta, cells.default_value));
  } else if (key == symbol::BOUND) {
    KAVRO_TRY(set_bounds(cx, meta, cells.ser_bound, cells.de_bound));
  } else if (key == symbol::UNTAGGED) {
    // A flag has no value to read past, so the item kind can be tested at once and the error is
    // spanned by `untagged` itself.
    if (is_enum(item)) {
      cells.untagged.set_true(key);
    } else {
      cx.syntax_error(meta.error("#[kavro(untagged)] can only be used on enums"));
    }
  } else if (key == symbol::TAG) {
    // An empty result means the reader has already recorded its complaint, as for `tag = 1`.
    // Skipping the item test then keeps that to one error.
    if (auto literal = KAVRO_TRY(get_lit_str(cx, symbol::TAG, meta))) {
      // Structs with named fields may carry a tag but no `content`, so for them `decide_tag` can
      // reach `Internal` but never `Adjacent`.
      if (is_enum(item) || is_struct_with_named_fields(item)) {
        cells.internal_tag.set(key, literal->value());
      } else {
        cx.syntax_error(
            meta.error("#[kavro(tag = \"...\")] can only be used on enums and structs with named fields"));
      }
    }
  } else if (key == symbol::CONTENT) {
    if (auto literal = KAVRO_TRY(get_lit_str(cx, symbol::CONTENT, meta))) {
      if (is_enum(item)) {
        cells.content.set(key, literal->value());
      } else {
        cx.syntax_error(meta.error("#[kavro(content = \"...\")] can only be used on enums"));
      }
    }
  } else if (key == symbol::FROM) {
    // `set_opt` leaves the cell empty when the type was refused, so a later valid `from` is
    // accepted instead of being called a duplicate.
    cells.type_from.set_opt(key, KAVRO_TRY(parse_lit_into_ty(cx, symbol::FROM, meta)));
  } else if (key == symbol::TRY_FROM) {
    cells.type_try_from.set_opt(key, KAVRO_TRY(parse_lit_into_ty(cx, symbol::TRY_FROM, meta)));
  } else if (key == symbol::INTO) {
    cells.type_into.set_opt(key, KAVRO_TRY(parse_lit_into_ty(cx, symbol::INTO, meta)));
  } else if (key == symbol::REMOTE) {
    if (auto path = KAVRO_TRY(parse_lit_into_path(cx, symbol::REMOTE, meta))) {
      // `Self` is replaced by the item's own identifier: `remote = "Self"` on `struct Foo;` stores
      // the path `Foo`. Later users of the path need no special case for it.
      if (is_primitive_path(*path, "Self")) {
        cells.remote.set(key, syntax::Path::from(item.ident));
      } else {
        cells.remote.set(key, std::move(*path));
      }
    }
  } else if (key == symbol::FIELD_IDENTIFIER) {
    // No item test here: `decide_identifier` does it after the walk and points at the `struct` or
    // `union` keyword instead of the key.
    cells.field_identifier.set_true(key);
  } else if (key == symbol::VARIANT_IDENTIFIER) {
    cells.variant_identifier.set_true(key);
  } else if (key == symbol::CRATE) {
    if (auto path = KAVRO_TRY(parse_lit_into_path(cx, symbol::CRATE, meta))) {
      cells.kavro_path.set(key, std::move(*path));
    }
  } else if (key == symbol::EXPECTING) {
    // The cell stores the decoded text, so an escaped quote in the literal arrives as a plain
    // quote.
    if (auto literal = KAVRO_TRY(get_lit_str(cx, symbol::EXPECTING, meta))) {
      cells.expecting.set(key, literal->value());
    }
  } else {
    // Returned instead of recorded, because the shape of an unknown key's value is not known and
    // the rest cannot be read past it. In `untagged, unknown_key, transparent` the last key is not
    // read; the next attribute is.
    return meta.error(syntax::format("unknown kavro container attribute `{}`", key_text(key)));
  }
  return syntax::ok_status();
}

}  // namespace

// The attribute walk fills the cells, and the model is built from them in
// field order, so that the errors of the two decisions come after every
// error of the walk.
Container Container::from_ast(const ctxt::Ctxt& cx, const syntax::DeriveInput& item) {
  using case_::RenameRule;

  // Filled across all `kavro` attributes of the item, so a key repeated in a second attribute is
  // still a duplicate.
  ContainerCells cells(cx);
  // Has to finish before a cell is moved from below, since the handler writes to the cells by
  // reference.
  for_each_kavro_key(cx, item.attrs, [&](NestedMeta& meta) { return read_container_key(cx, item, meta, cells); });

  // The fallback name drops the raw prefix, so `r#Item` is called `Item`. No alias list is passed,
  // as containers read no `alias` key.
  Container model(name::MultiName::from_attrs(name::Name::from_ident(unraw(item.ident)), std::move(cells.ser_name),
                                              std::move(cells.de_name), std::nullopt));
  model.transparent_ = cells.transparent.get();
  model.deny_unknown_fields_ = cells.deny_unknown_fields.get();
  model.default_value_ = std::move(cells.default_value).get().value_or(Default::none());
  // The directions default separately: `rename_all(serialize = "camelCase")` leaves deserialize at
  // `RenameRule::None`.
  model.rename_all_rules_ = RenameAllRules{std::move(cells.rename_all_ser_rule).get().value_or(RenameRule::None),
                                           std::move(cells.rename_all_de_rule).get().value_or(RenameRule::None)};
  model.rename_all_fields_rules_ =
      RenameAllRules{std::move(cells.rename_all_fields_ser_rule).get().value_or(RenameRule::None),
                     std::move(cells.rename_all_fields_de_rule).get().value_or(RenameRule::None)};
  // The bounds stay optional instead of getting a default, so callers can tell a missing `bound`
  // from one that was written.
  model.ser_bound_ = std::move(cells.ser_bound).get();
  model.de_bound_ = std::move(cells.de_bound).get();
  // Consumes three cells, and runs before `decide_identifier`. Swapping the two calls would change
  // the order of the recorded errors.
  model.tag_ = decide_tag(cx, item, std::move(cells.untagged), std::move(cells.internal_tag), std::move(cells.content));
  model.type_from_ = std::move(cells.type_from).get();
  model.type_try_from_ = std::move(cells.type_try_from).get();
  model.type_into_ = std::move(cells.type_into).get();
  model.remote_ = std::move(cells.remote).get();
  model.identifier_ =
      decide_identifier(cx, item, std::move(cells.field_identifier), std::move(cells.variant_identifier));
  model.custom_kavro_path_ = std::move(cells.kavro_path).get();
  // Read straight from the item's attributes, as `repr` is not a `kavro` attribute and the key
  // walk does not fill a cell for it.
  model.is_packed_ = has_packed_repr(item);
  model.expecting_ = std::move(cells.expecting).get();
  model.non_exhaustive_ = has_non_exhaustive(item);
  return model;
}

// The conflict tests run from the most keys to the fewest. If the pair tests came first,
// `untagged` with `tag` and `content` would be reported as a pair and leave the third key
// unmentioned.
TagType decide_tag(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, BoolAttr untagged,
                   Attr<std::string> internal_tag, Attr<std::string> content) {
  // `BoolAttr::get` gives just a bool; going through the inner cell yields the tokens that the
  // errors are spanned by.
  auto untagged_key = std::move(untagged).into_attr().get_with_tokens();
  auto tag_key = std::move(internal_tag).get_with_tokens();
  auto content_key = std::move(content).get_with_tokens();

  if (untagged_key && tag_key && content_key) {
    const char* message = "untagged enum cannot have #[kavro(tag = \"...\", content = \"...\")]";
    cx.error_spanned_by(untagged_key->first, message);
    cx.error_spanned_by(tag_key->first, message);
    cx.error_spanned_by(content_key->first, message);
    // After a conflict the default representation is used, so the model stays complete and later
    // checks can still run.
    return TagType::external();
  }
  if (untagged_key && tag_key) {
    const char* message = "enum cannot be both untagged and internally tagged";
    cx.error_spanned_by(untagged_key->first, message);
    cx.error_spanned_by(tag_key->first, message);
    return TagType::external();
  }
  if (untagged_key && content_key) {
    const char* message = "untagged enum cannot have #[kavro(content = \"...\")]";
    cx.error_spanned_by(untagged_key->first, message);
    cx.error_spanned_by(content_key->first, message);
    return TagType::external();
  }
  // Reached when neither `tag` nor `content` was set beside it. `TagType::none` means untagged,
  // not "nothing chosen"; the latter is `external`.
  if (untagged_key) return TagType::none();
  if (tag_key && content_key) return TagType::adjacent(std::move(tag_key->second), std::move(content_key->second));
  // `untagged` and `tag` are both excluded by now, so `content` stands alone and has no tag key to
  // pair with.
  if (content_key) {
    cx.error_spanned_by(content_key->first, "#[kavro(tag = \"...\", content = \"...\")] must be used together");
    return TagType::external();
  }
  // Past this line `tag_key` holds a value and no other key is set, which the final move out of it
  // relies on.
  if (!tag_key) return TagType::external();

  // Internally tagged: a tuple variant has no map to put the tag into. Only
  // the first one is reported.
  if (const syntax::DataEnum* data = item.as_enum()) {
    // Skipped for a struct with a tag, which has no variants to examine.
    for (const syntax::Variant& variant : data->variants) {
      if (ast::style_of(variant.fields) == ast::Style::Tuple) {
        cx.error_spanned_by(variant, "#[kavro(tag = \"...\")] cannot be used with tuple variants");
        break;
      }
    }
  }
  // A tuple variant changes nothing here: `A(u8, u8)` under `tag = "t"` is reported, and the
  // result is still internal with `t`.
  return TagType::internal(std::move(tag_key->second));
}

Identifier decide_identifier(const ctxt::Ctxt& cx, const syntax::DeriveInput& item, BoolAttr field_identifier,
                             BoolAttr variant_identifier) {
  auto field_key = std::move(field_identifier).into_attr().get_with_tokens();
  auto variant_key = std::move(variant_identifier).into_attr().get_with_tokens();

  // Both keys get the same message, `field_identifier` first, even if the user wrote them the
  // other way round.
  if (field_key && variant_key) {
    const char* message = "#[kavro(field_identifier)] and #[kavro(variant_identifier)] cannot both be set";
    cx.error_spanned_by(field_key->first, message);
    cx.error_spanned_by(variant_key->first, message);
    return Identifier::No;
  }
  if (!field_key && !variant_key) return Identifier::No;
  // Exactly one of the keys is set at this point, so testing `field_key` is enough to choose the
  // role.
  if (is_enum(item)) return field_key ? Identifier::Field : Identifier::Variant;

  const char* message = field_key ? "#[kavro(field_identifier)] can only be used on an enum"
                                  : "#[kavro(variant_identifier)] can only be used on an enum";
  // The error is spanned by the keyword that makes the item unfit. For `pub struct S` that is
  // `struct`, without the visibility before it.
  if (const syntax::DataStruct* s = item.as_struct()) {
    cx.error_spanned_by(s->struct_token, message);
  } else if (const syntax::DataUnion* u = item.as_union()) {
    cx.error_spanned_by(u->union_token, message);
  }
  // A role on a struct or union is dropped after the report, which keeps `Field` and `Variant` to
  // enums.
  return Identifier::No;
}

}  // namespace internals::attr
