// Building the container model: attributes of the item, then each variant
// and its fields in source order, the untagged-order check, the renaming
// pass, and the consistency checks on the final names.
#include "internals/ast_builder.h"

#include "internals/ast.h"
#include "internals/check.h"
#include "internals/ctxt.h"

namespace internals::ast {

// The order of steps matters: attributes are read first because the field builders need the
// container's default, renaming needs the finished variants and fields, and the checks need the
// final names.
syntax::Optional<Container> Container::from_ast(const ctxt::Ctxt& cx, const syntax::DeriveInput& item,
                                                DeriveKind derive, const syntax::Ident& private_ident) {
  attr::Container attrs = attr::Container::from_ast(cx, item);

  syntax::Optional<Data> data;
  if (const syntax::DataStruct* s = item.as_struct()) {
    // A null variant tells the field builder that these fields belong to a struct.
    auto [style, fields] = struct_from_ast(cx, s->fields, nullptr, attrs.default_(), private_ident);
    data.emplace(Data::Struct{style, std::move(fields)});
  } else if (const syntax::DataEnum* e = item.as_enum()) {
    data.emplace(Data::Enum{enum_from_ast(cx, *e, attrs.default_(), private_ident)});
  } else {
    // This is the one early return. The item's own attributes have been read by now, so errors in
    // them are already recorded beside this one.
    cx.error_spanned_by(item, "Kavro does not support derive for unions");
    return std::nullopt;
  }

  if (Data::Enum* e = data->as_enum()) {
    for (Variant& variant : e->variants) {
      variant.attrs.rename_by_rules(attrs.rename_all_rules(), derive);
      // The fallback works for each side separately. With `rename_all(serialize = "kebab-case")`
      // on the variant and `rename_all_fields = "UPPERCASE"` on the container, `field_one`
      // serializes as `field-one` and deserializes as `FIELD_ONE`.
      attr::RenameAllRules field_rules = variant.attrs.rename_all_rules().or_(attrs.rename_all_fields_rules());
      for (Field& field : variant.fields) field.attrs.rename_by_rules(field_rules, derive);
    }
  } else {
    // For a struct `rename_all` itself governs the fields, whereas for an enum it governs the
    // variant names.
    for (Field& field : data->as_struct()->fields) field.attrs.rename_by_rules(attrs.rename_all_rules(), derive);
  }

  // `attrs` is moved only here, after the renaming pass has taken its last rules from it. The
  // generics and source pointers lead into `item`.
  Container container{item.ident, std::move(attrs), std::move(*data), &item.generics, &item};
  // The check gets a container that can still be changed, because it sets the transparent mark.
  check::check(cx, container, derive);
  return container;
}

// Variants keep their source order, and a misplaced untagged one is reported but stays in the
// list, so the later steps still see it.
std::vector<Variant> enum_from_ast(const ctxt::Ctxt& cx, const syntax::DataEnum& data,
                                   const attr::Default& container_default, const syntax::Ident& private_ident) {
  std::vector<Variant> variants;
  variants.reserve(data.variants.size());
  for (const syntax::Variant& variant : data.variants) {
    attr::Variant attrs = attr::Variant::from_ast(cx, variant);
    // The variant's attributes are read before its fields because the field builder consults them.
    // The pointer serves this call only, as the attributes are moved into the model right after
    // it.
    auto [style, fields] = struct_from_ast(cx, variant.fields, &attrs, container_default, private_ident);
    variants.push_back(Variant{variant.ident, std::move(attrs), style, std::move(fields), &variant});
  }

  // Untagged variants are tried only after every tagged one has failed to
  // match, so one written before a tagged variant would read as a promise
  // the representation cannot keep.
  size_t tagged_end = 0;
  // `tagged_end` becomes one past the last tagged variant, or stays 0 if there is none. For
  // untagged A, tagged B and untagged C it is 2.
  for (size_t i = 0; i < variants.size(); ++i) {
    if (!variants[i].attrs.untagged()) tagged_end = i + 1;
  }
  // The variant at `tagged_end - 1` is tagged, so the loop stops before it; writing the bound as
  // `i + 1` avoids wrapping below zero when `tagged_end` is 0. In the example above only A is
  // reported, since C lies past the end.
  for (size_t i = 0; i + 1 < tagged_end; ++i) {
    if (variants[i].attrs.untagged()) {
      cx.error_spanned_by(variants[i].ident,
                          "all variants with the #[kavro(untagged)] attribute must be placed at the end of the enum");
    }
  }
  return variants;
}

std::pair<Style, std::vector<Field>> struct_from_ast(const ctxt::Ctxt& cx, const syntax::Fields& fields,
                                                     const attr::Variant* variant,
                                                     const attr::Default& container_default,
                                                     const syntax::Ident& private_ident) {
  // Without a field list, as for `struct S;`, there is nothing to build. The style is still taken
  // from the syntax, which keeps `struct S;` apart from `struct S {}`, although both end up with
  // no fields.
  const syntax::FieldList* list = fields.list();
  if (!list) return {style_of(fields), {}};
  return {style_of(fields), fields_from_ast(cx, *list, variant, container_default, private_ident)};
}

// The results stay in source order and skipped fields are kept, so a field's place in the vector
// equals its position in the item.
std::vector<Field> fields_from_ast(const ctxt::Ctxt& cx, const syntax::FieldList& fields, const attr::Variant* variant,
                                   const attr::Default& container_default, const syntax::Ident& private_ident) {
  std::vector<Field> out;
  out.reserve(fields.size());
  size_t index = 0;
  for (const syntax::Field& field : fields) {
    // An unnamed field is named by its position, so `struct S(u8, u16)` gives members `0` and `1`.
    // The index also advances past skipped fields; otherwise later members would name the wrong
    // field.
    syntax::Member member = field.ident ? syntax::Member{*field.ident}
                                        : syntax::Member{std::pair<uint32_t, syntax::Span>(
                                              static_cast<uint32_t>(index), syntax::Span::call_site())};
    // The type and source pointers refer to the parsed field itself, which is why the loop binds
    // `field` by reference.
    out.push_back(Field{std::move(member),
                        attr::Field::from_ast(cx, index, field, variant, container_default, private_ident), &field.ty,
                        &field});
    ++index;
  }
  return out;
}

}  // namespace internals::ast
