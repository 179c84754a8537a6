// The pretend statements of remote derives.
#include "pretend.h"

#include "internals/ast.h"
#include "private.h"
#include "syntax/quote.h"

namespace pretend {

namespace {

using internals::ast::Container;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// A member is what stands before the colon in a brace pattern: the field's name, or its position
// in a tuple, so `(T, u8)` gives `0` and `1`.
std::vector<syntax::Member> members(const std::vector<Field>& fields) {
  std::vector<syntax::Member> out;
  out.reserve(fields.size());
  for (const Field& field : fields) out.push_back(field.member);
  return out;
}

// `__v0`, `__v1`, ...: numbering restarts in every pattern.
std::vector<syntax::Ident> placeholders(size_t count) {
  // Callers pass the field count, so this list is as long as the one from members() and the
  // templates can pair them by index: `x` with `__v0`, `y` with `__v1`.
  std::vector<syntax::Ident> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(syntax::format_ident("__v{}", i));
  return out;
}

// How the variant is built in `let _ = TYPE::VARIANT ... PAT;`.
syntax::TokenStream construction(const Variant& variant) {
  // The names used here must be the ones pretend_variants_used binds in its tuple pattern. Both
  // come from placeholders() with the same count: `C { x: u8 }` binds `(__v0,)` and is built with
  // `{ x: __v0 }`.
  switch (variant.style) {
    case Style::Struct: {
      static const syntax::Template braced("{ #(#member: #placeholder),* }");
      return braced.expand(
          {{"member", members(variant.fields)}, {"placeholder", placeholders(variant.fields.size())}});
    }
    case Style::Tuple:
    case Style::Newtype: {
      static const syntax::Template parenthesized("(#(#placeholder),*)");
      return parenthesized.expand({{"placeholder", placeholders(variant.fields.size())}});
    }
    // A unit variant is its path alone, `E::A`, while a tuple variant without fields still needs
    // its parentheses, `E::U()`.
    case Style::Unit:
      break;
  }
  return {};
}

}  // namespace

syntax::TokenStream pretend_used(const Container& container, bool is_packed) {
  syntax::TokenStream out = pretend_fields_used(container, is_packed);
  out.extend(pretend_variants_used(container));
  return out;
}

syntax::TokenStream pretend_fields_used(const Container& container, bool is_packed) {
  if (const internals::ast::Data::Enum* data = container.data.as_enum()) {
    return pretend_fields_used_enum(container, data->variants);
  }
  // Dereferenced without a check: whatever is not an enum is taken for a struct here, so a further
  // kind of data would need its own branch above.
  const internals::ast::Data::Struct& data = *container.data.as_struct();
  // Only a struct without a body stops here. `struct Def {}` and `struct Def()` have other styles
  // and still get a statement, with an empty pattern.
  if (data.style == Style::Unit) return {};
  return is_packed ? pretend_fields_used_struct_packed(container, data.fields)
                   : pretend_fields_used_struct(container, data.fields);
}

// The brace pattern serves tuple structs too, since Rust accepts `Def { 0: __v0 }`. It is matched
// through a reference, so the placeholders borrow the fields and move nothing.
syntax::TokenStream pretend_fields_used_struct(const Container& container, const std::vector<Field>& fields) {
  static const syntax::Template statement(R"(
      match _kavro::#private::None::<&#type #ty_generics> {
          _kavro::#private::Some(#type { #(#member: #placeholder),* }) => {}
          _ => {}
      })");
  return statement.expand({{"private", private_::Private{}},
                           {"type", container.ident},
                           {"ty_generics", container.generics->type_generics()},
                           {"member", members(fields)},
                           {"placeholder", placeholders(fields.size())}});
}

// `member: _` names a field without binding it, so the pattern borrows no field. `__v` holds the
// whole value, and `addr_of!` then takes each field's raw address without forming a reference. The
// member list is walked twice, once in the pattern and once in the body.
syntax::TokenStream pretend_fields_used_struct_packed(const Container& container, const std::vector<Field>& fields) {
  static const syntax::Template statement(R"(
      match _kavro::#private::None::<&#type #ty_generics> {
          _kavro::#private::Some(__v @ #type { #(#member: _),* }) => {
              #(let _ = _kavro::#private::ptr::addr_of!(__v.#member);)*
          }
          _ => {}
      })");
  return statement.expand({{"private", private_::Private{}},
                           {"type", container.ident},
                           {"ty_generics", container.generics->type_generics()},
                           {"member", members(fields)}});
}

syntax::TokenStream pretend_fields_used_enum(const Container& container, const std::vector<Variant>& variants) {
  std::vector<syntax::Ident> variant_idents;
  std::vector<std::vector<syntax::Member>> variant_members;
  std::vector<std::vector<syntax::Ident>> variant_placeholders;
  for (const Variant& variant : variants) {
    // The three lists run in parallel, so a variant must be skipped before the first push or the
    // arms would mix up variants. A unit variant has no field to read; if no other kind is
    // present, only the `_` arm is left.
    if (variant.style == Style::Unit) continue;
    variant_idents.push_back(variant.ident);
    variant_members.push_back(members(variant.fields));
    variant_placeholders.push_back(placeholders(variant.fields.size()));
  }
  // Tuple variants too are matched in the brace form, with positional members.
  static const syntax::Template statement(R"(
      match _kavro::#private::None::<&#type #ty_generics> {
          #(_kavro::#private::Some(#type::#variant { #(#member: #placeholder),* }) => {})*
          _ => {}
      })");
  // `variant`, `member` and `placeholder` advance together, one arm at a time, and the inner
  // repetition walks that variant's own fields. `type` is a single value, written again in each
  // arm.
  return statement.expand({{"private", private_::Private{}},
                           {"type", container.ident},
                           {"ty_generics", container.generics->type_generics()},
                           {"variant", variant_idents},
                           {"member", variant_members},
                           {"placeholder", variant_placeholders}});
}

syntax::TokenStream pretend_variants_used(const Container& container) {
  const internals::ast::Data::Enum* data = container.data.as_enum();
  if (!data) return {};
  // The `None` has no type: it is inferred from the construction.
  static const syntax::Template statement(R"(
      match _kavro::#private::None {
          _kavro::#private::Some((#(#placeholder,)*)) => {
              let _ = #type::#variant #turbofish #construction;
          }
          _ => {}
      })");
  syntax::TokenStream out;
  // Unit variants are not skipped here, because they too must be built once.
  for (const Variant& variant : data->variants) {
    // The comma follows each placeholder, so one field gives `(__v0,)`, a tuple, where `(__v0)`
    // would be mere parentheses; no field gives `()`. The turbofish settles parameters that the
    // variant's fields do not mention, such as `T` in `E::A::<T>`, which could not be inferred.
    statement.expand_into(out, {{"private", private_::Private{}},
                                {"placeholder", placeholders(variant.fields.size())},
                                {"type", container.ident},
                                {"variant", variant.ident},
                                {"turbofish", container.generics->turbofish()},
                                {"construction", construction(variant)}});
  }
  return out;
}

}  // namespace pretend
