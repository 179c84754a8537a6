// Reading of one field's `kavro` attributes, the settings derived from the
// field's type and position (implicit borrows, the default of a skipped
// field, the borrowing functions of `Cow` fields), and its renaming.
#include "internals/attr/field.h"

#include <string>

#include "internals/attr/cells.h"
#include "internals/attr/key_walk.h"
#include "internals/attr/lifetimes.h"
#include "internals/attr/shared_keys.h"
#include "internals/attr/type_predicates.h"
#include "internals/attr/value_readers.h"
#include "internals/attr/variant.h"
#include "internals/ctxt.h"
#include "internals/symbol.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/lit_str.h"
#include "syntax/nested_meta.h"

namespace internals::attr {

namespace {

using Lifetimes = std::set<syntax::Lifetime>;

// The source name: a named field's identifier without its raw prefix, or an
// unnamed field's position, which no token stands for.
name::Name source_name(size_t index, const syntax::Field& field) {
  // For a field written `r#type` the name reads `type`, which is also the form the error messages
  // show.
  if (field.ident) return name::Name::from_ident(unraw(*field.ident));
  return name::Name(std::to_string(index), syntax::Span::call_site());
}

// Reports every lifetime of `wanted` that the field's type does not have.
// The wanted set is stored all the same, so each missing lifetime is told
// once, here, rather than again by the compiler in generated code.
void report_missing_lifetimes(const ctxt::Ctxt& cx, const syntax::Field& field, const name::Name& name,
                              const Lifetimes& wanted, const Lifetimes& borrowable) {
  // `wanted` is a set, so each missing lifetime gives one error, in the set's order. With `'a + 'b
  // + 'c` wanted on a `&'a str`, `'b` is reported first and then `'c`, both spanned by the whole
  // field.
  for (const syntax::Lifetime& lifetime : wanted) {
    if (!borrowable.contains(lifetime)) {
      cx.error_spanned_by(field,
                          syntax::format("field `{}` does not have lifetime {}", name.value(), lifetime.to_string()));
    }
  }
}

// `_kavro::__private228::de::FUNCTION`, all at the call site.
syntax::ExprPath private_de_function(const syntax::Ident& private_ident, std::string_view function) {
  // With "borrow_cow_str" the path prints as `_kavro :: __private228 :: de :: borrow_cow_str`. The
  // second segment is the caller's identifier, so the private module's name is not fixed here.
  syntax::ExprPath path;
  path.path.segments.push(syntax::PathSegment::from(syntax::Ident::make("_kavro")));
  path.path.segments.push(syntax::PathSegment::from(private_ident));
  path.path.segments.push(syntax::PathSegment::from(syntax::Ident::make("de")));
  path.path.segments.push(syntax::PathSegment::from(syntax::Ident::make(function)));
  return path;
}

}  // namespace

// Works in three phases whose order matters: the keys fill one slot each, then derived settings
// fill slots still empty, and last the slots are moved into the model. Deriving earlier would
// occupy a slot before the user's own key reached it.
Field Field::from_ast(const ctxt::Ctxt& cx, size_t index, const syntax::Field& field, const Variant* variant,
                      const Default& container_default, const syntax::Ident& private_ident) {
  using syntax::NestedMeta;
  using syntax::Status;

  // Serialize and deserialize names have separate slots, so `rename(serialize = "out")` fills the
  // first and leaves the field's own name for deserializing.
  auto ser_name = Attr<name::Name>::none(cx, symbol::RENAME);
  auto de_name = Attr<name::Name>::none(cx, symbol::RENAME);
  auto de_aliases = VecAttr<name::Name>::none(cx, symbol::RENAME);
  auto skip_serializing = BoolAttr::none(cx, symbol::SKIP_SERIALIZING);
  auto skip_deserializing = BoolAttr::none(cx, symbol::SKIP_DESERIALIZING);
  auto skip_serializing_if = Attr<syntax::ExprPath>::none(cx, symbol::SKIP_SERIALIZING_IF);
  auto default_value = Attr<Default>::none(cx, symbol::DEFAULT);
  auto serialize_with = Attr<syntax::ExprPath>::none(cx, symbol::SERIALIZE_WITH);
  auto deserialize_with = Attr<syntax::ExprPath>::none(cx, symbol::DESERIALIZE_WITH);
  auto ser_bound = Attr<Predicates>::none(cx, symbol::BOUND);
  auto de_bound = Attr<Predicates>::none(cx, symbol::BOUND);
  auto borrowed_lifetimes = Attr<Lifetimes>::none(cx, symbol::BORROW);
  auto getter = Attr<syntax::ExprPath>::none(cx, symbol::GETTER);
  auto flatten = BoolAttr::none(cx, symbol::FLATTEN);

  // Needed before the attributes are read, since the borrow errors quote it. It is moved away only
  // when the model is built.
  name::Name name = source_name(index, field);

  // A `borrow` on the newtype variant is this field's own, read before its
  // attributes so that a second `borrow` on the field is the duplicate.
  if (variant && variant->borrow_) {
    const BorrowAttribute& borrow = *variant->borrow_;
    // A type with nothing to borrow yields no set, so the slot stays unset here.
    if (auto borrowable = borrowable_lifetimes(cx, name.value(), field)) {
      if (borrow.lifetimes) {
        report_missing_lifetimes(cx, field, name, *borrow.lifetimes, *borrowable);
        // Copied rather than moved, because the set still belongs to the variant, which is const
        // here. The other branch may move, as `borrowable` is local.
        borrowed_lifetimes.set(borrow.path, *borrow.lifetimes);
      } else {
        borrowed_lifetimes.set(borrow.path, std::move(*borrowable));
      }
    }
  }

  for_each_kavro_key(cx, field.attrs, [&](NestedMeta& meta) -> Status {
    const syntax::Path& key = meta.path;
    if (key == symbol::RENAME) {
      // #[kavro(rename = "foo")], #[kavro(rename(serialize = "foo", deserialize = "bar"))]
      set_multiple_renames(meta, KAVRO_TRY(get_multiple_renames(cx, meta)), ser_name, de_name, de_aliases);
    } else if (key == symbol::ALIAS) {
      // Aliases accumulate: `alias = "x", alias = "a"` keeps both, where a second `default` would
      // be a duplicate.
      if (auto literal = KAVRO_TRY(get_lit_str(cx, symbol::ALIAS, meta))) de_aliases.insert(key, name_of(*literal));
    } else if (key == symbol::DEFAULT) {
      // The `=` alone tells the two forms apart: `default` asks for the type's own default, and
      // `default = "make"` names a function to call.
      if (meta.input.peek_punct("=")) {
        if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::DEFAULT, meta))) {
          default_value.set(key, Default::function(std::move(*path)));
        }
      } else {
        default_value.set(key, Default::type_default());
      }
    } else if (key == symbol::SKIP_SERIALIZING) {
      skip_serializing.set_true(key);
    } else if (key == symbol::SKIP_DESERIALIZING) {
      skip_deserializing.set_true(key);
    } else if (key == symbol::SKIP) {
      // Fills both slots, so `skip` followed by `skip_deserializing` is reported as a duplicate of
      // the latter.
      skip_serializing.set_true(key);
      skip_deserializing.set_true(key);
    } else if (key == symbol::SKIP_SERIALIZING_IF) {
      if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::SKIP_SERIALIZING_IF, meta))) {
        skip_serializing_if.set(key, std::move(*path));
      }
    } else if (key == symbol::BOUND) {
      KAVRO_TRY(set_bounds(cx, meta, ser_bound, de_bound));
    } else if (is_with_key(key)) {
      // `with = "m"` fills both slots, with `m::serialize` and `m::deserialize`. A later
      // `deserialize_with` on the same field is therefore a duplicate.
      KAVRO_TRY(set_with(cx, meta, serialize_with, deserialize_with));
    } else if (key == symbol::BORROW) {
      if (meta.input.peek_punct("=")) {
        // #[kavro(borrow = "'a + 'b")]
        Lifetimes wanted = KAVRO_TRY(parse_lit_into_lifetimes(cx, meta));
        if (auto borrowable = borrowable_lifetimes(cx, name.value(), field)) {
          // Must come before the move on the next line, which gives `wanted` away.
          report_missing_lifetimes(cx, field, name, wanted, *borrowable);
          borrowed_lifetimes.set(key, std::move(wanted));
        }
      } else if (auto borrowable = borrowable_lifetimes(cx, name.value(), field)) {
        // A bare `borrow` takes every lifetime found in the type: `(&'b str, Cow<'a, str>)`
        // borrows both `'a` and `'b`.
        borrowed_lifetimes.set(key, std::move(*borrowable));
      }
    } else if (key == symbol::GETTER) {
      if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::GETTER, meta))) getter.set(key, std::move(*path));
    } else if (key == symbol::FLATTEN) {
      flatten.set_true(key);
    } else {
      return meta.error(syntax::format("unknown kavro field attribute `{}`", key_text(key)));
    }
    return syntax::ok_status();
  });

  // A field that is never deserialized still needs a value; without a
  // container default, that is the type's own default.
  if (container_default.is_none() && skip_deserializing.get()) default_value.set_if_none(Default::type_default());

  // An unset slot becomes an empty set, which leads to the implicit case below.
  Lifetimes lifetimes = std::move(borrowed_lifetimes).get().value_or(Lifetimes{});
  if (!lifetimes.empty()) {
    // `set_if_none` lets a function the user named win: with `borrow, deserialize_with = "f"` the
    // field keeps `f`. Only a field that is itself such a `Cow` gets a function; one inside a
    // tuple does not.
    if (is_cow(field.ty, is_str)) {
      deserialize_with.set_if_none(private_de_function(private_ident, "borrow_cow_str"));
    } else if (is_cow(field.ty, is_slice_u8)) {
      deserialize_with.set_if_none(private_de_function(private_ident, "borrow_cow_bytes"));
    }
  } else if (is_implicitly_borrowed(field.ty)) {
    // Reached only when no lifetimes were requested. `&'a str` and `Option<&'a [u8]>` gain `'a`
    // here, while `Cow<'a, str>` without `borrow` stays owned.
    collect_lifetimes(field.ty, lifetimes);
  }

  Field model(
      name::MultiName::from_attrs(std::move(name), std::move(ser_name), std::move(de_name), std::move(de_aliases)));
  model.skip_serializing_ = skip_serializing.get();
  model.skip_deserializing_ = skip_deserializing.get();
  model.flatten_ = flatten.get();
  RareFieldValues rare{
      .skip_serializing_if = std::move(skip_serializing_if).get(),
      .default_value = std::move(default_value).get().value_or(Default::none()),
      .serialize_with = std::move(serialize_with).get(),
      .deserialize_with = std::move(deserialize_with).get(),
      .ser_bound = std::move(ser_bound).get(),
      .de_bound = std::move(de_bound).get(),
      .borrowed_lifetimes = std::move(lifetimes),
      .getter = std::move(getter).get(),
  };
  // This test must cover every member of `RareFieldValues`. A member left out would be silently
  // lost on a field that sets nothing else, because no box would be made for it.
  if (rare.skip_serializing_if || !rare.default_value.is_none() || rare.serialize_with || rare.deserialize_with ||
      rare.ser_bound || rare.de_bound || !rare.borrowed_lifetimes.empty() || rare.getter) {
    model.rare_ = syntax::Box<RareFieldValues>(std::move(rare));
  }
  return model;
}

KAVRO_DEFINE_BOXED(RareFieldValues)

const RareFieldValues& Field::no_rare_values() {
  // One const instance, built on first use and shared by every field without a box. The accessors
  // hand out references into it, so it has to live as long as the program and never change.
  static const RareFieldValues none;
  return none;
}

void Field::rename_by_rules(RenameAllRules rules, DeriveKind derive) {
  // `apply_to_field` picks the conversion meant for fields: under camel case `user_id` becomes
  // `userId`. A name given by `rename` is left as written.
  apply_rename_rules(name_, rules, &case_::RenameRule::apply_to_field, derive);
}

}  // namespace internals::attr
