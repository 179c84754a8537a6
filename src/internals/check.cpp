// The ten consistency checks, each recording its own errors in source order
// of variants and fields.
#include "internals/check.h"

#include "internals/ast.h"
#include "internals/ctxt.h"
#include "internals/ungroup.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"

namespace internals::check {

namespace {

using ast::Style;
using attr::Identifier;
using attr::TagType;

// Errors about the whole item, rather than one field or variant, are recorded against this, so
// their span runs from the item's first token to its last. The source pointer is dereferenced
// untested and must be set.
const syntax::DeriveInput& item(const ast::Container& container) { return *container.source; }

}  // namespace

// The checks talk to the caller through `cx` alone, so an early return inside one ends that check
// and the next still runs. The call order is also the message order: an item with transparent,
// from and try_from gets the transparent messages first and the from/try_from conflict last. The
// container is mutable because the transparent check writes its mark into a field.
void check(const ctxt::Ctxt& cx, ast::Container& container, DeriveKind derive) {
  check_default_on_tuple(cx, container);
  check_remote_generic(cx, container);
  check_getter(cx, container);
  check_flatten(cx, container);
  check_identifier(cx, container);
  check_variant_skip_attrs(cx, container);
  check_internal_tag_field_name_conflict(cx, container);
  check_adjacent_tag_conflict(cx, container);
  check_transparent(cx, container, derive);
  check_from_and_try_from(cx, container);
}

// Tuple fields are read by position: once one may be missing, every later
// one may be missing too, so each later one needs its own default.
void check_default_on_tuple(const ctxt::Ctxt& cx, const ast::Container& container) {
  // A default on the container can fill in whatever is missing, so the fields need none of their
  // own.
  if (!container.attrs.default_().is_none()) return;
  const ast::Data::Struct* data = container.data.as_struct();
  // A newtype has a single field and so no later one to constrain; named fields are not read by
  // position.
  if (!data || data->style != Style::Tuple) return;

  // Empty until a default is seen. Index 0 is a valid answer, so a plain zero could not stand for
  // "none yet".
  syntax::Optional<size_t> first_defaulted;
  for (size_t index = 0; index < data->fields.size(); ++index) {
    const ast::Field& field = data->fields[index];
    // A skipped field takes no place in the input, so it neither needs a default nor starts the
    // run. It still counts in the index: in `S(u8, skipped u8, defaulted u8, u8)` the last field's
    // error names field 2.
    if (field.attrs.skip_deserializing()) continue;
    if (!field.attrs.default_().is_none()) {
      // Later defaults leave this alone, so messages name the earliest defaulted field.
      if (!first_defaulted) first_defaulted = index;
    } else if (first_defaulted) {
      // The span is the field's type, not the whole field, and the loop goes on: `S(defaulted u8,
      // u8, u8)` gives two errors, on the second and third type, both naming field 0.
      cx.error_spanned_by(*field.ty,
                          syntax::format("field must have #[kavro(default)] because previous field {} has "
                                         "#[kavro(default)]",
                                         *first_defaulted));
    }
  }
}

// The generics of the local item are applied to the remote type by the
// generated code itself.
void check_remote_generic(const ctxt::Ctxt& cx, const ast::Container& container) {
  const syntax::Path* remote = container.attrs.remote();
  // A local item without generics has nothing to apply, so `Other<u8>` is allowed for a plain `S`.
  // The test for empty segments must come before `back()` below.
  if (!remote || container.generics->params.empty() || remote->segments.empty()) return;
  // Arguments are looked for on the last segment of the path, the one that names the type itself.
  if (!remote->segments.back().arguments.is_none()) {
    cx.error_spanned_by(*remote, "remove generic parameters from this path");
  }
}

// The question is asked of the whole container, so two getters in one struct still give one error.
// The enum test comes first: an enum gets the enum message whether or not it is remote.
void check_getter(const ctxt::Ctxt& cx, const ast::Container& container) {
  if (!container.data.has_getter()) return;
  if (container.data.as_enum()) {
    cx.error_spanned_by(item(container), "#[kavro(getter = \"...\")] is not allowed in an enum");
  } else if (!container.attrs.remote()) {
    cx.error_spanned_by(item(container),
                        "#[kavro(getter = \"...\")] can only be used in structs that have #[kavro(remote = \"...\")]");
  }
}

void check_flatten(const ctxt::Ctxt& cx, const ast::Container& container) {
  if (const ast::Data::Struct* data = container.data.as_struct()) {
    for (const ast::Field& field : data->fields) check_flatten_field(cx, data->style, field);
  } else {
    // Data that is not a struct is taken to be an enum here, and the pointer is used untested. A
    // third kind of data would need its own branch.
    for (const ast::Variant& variant : container.data.as_enum()->variants) {
      // The style passed on is the variant's, so one enum can hold a struct variant that may
      // flatten beside a tuple variant that may not.
      for (const ast::Field& field : variant.fields) check_flatten_field(cx, variant.style, field);
    }
  }
}

// Flattening merges the field's entries into the enclosing map, and a tuple
// or newtype body has no map.
void check_flatten_field(const ctxt::Ctxt& cx, Style style, const ast::Field& field) {
  if (!field.attrs.flatten()) return;
  // The struct style falls through without an error. Variants share the wording used for structs:
  // a flattened field in `V(M)` is reported as a newtype struct.
  if (style == Style::Tuple) {
    cx.error_spanned_by(*field.source, "#[kavro(flatten)] cannot be used on tuple structs");
  } else if (style == Style::Newtype) {
    cx.error_spanned_by(*field.source, "#[kavro(flatten)] cannot be used on newtype structs");
  }
}

// The catch-all `other` and the shapes identifier enums may take.
void check_identifier(const ctxt::Ctxt& cx, const ast::Container& container) {
  const ast::Data::Enum* data = container.data.as_enum();
  if (!data) return;
  Identifier identifier = container.attrs.identifier();
  // This looks at the container's tag kind; an untagged mark on a single variant plays no part in
  // the rules below.
  bool untagged = container.attrs.tag().kind() == TagType::Kind::None;

  for (size_t i = 0; i < data->variants.size(); ++i) {
    const ast::Variant& variant = data->variants[i];
    bool last = i + 1 == data->variants.size();
    const syntax::Variant& source = *variant.source;

    // The chain reports at most one error for a variant, and the enum-wide reasons come before
    // those about the variant's shape and place. A field identifier skips the first two branches,
    // so there `other` is judged by shape and position.
    if (variant.attrs.other()) {
      if (identifier == Identifier::Variant) {
        cx.error_spanned_by(source, "#[kavro(other)] may not be used on a variant identifier");
      } else if (identifier == Identifier::No && untagged) {
        cx.error_spanned_by(source, "#[kavro(other)] cannot appear on untagged enum");
      } else if (variant.style != Style::Unit) {
        cx.error_spanned_by(source, "#[kavro(other)] must be on a unit variant");
      } else if (!last) {
        cx.error_spanned_by(source, "#[kavro(other)] must be on the last variant");
      }
      // The shape rules below must not see this variant as well, or a tuple variant marked `other`
      // in a field identifier would be reported twice.
      continue;
    }
    // An ordinary enum may have variants of whatever shape, and a unit variant suits both
    // identifier kinds. What remains is a non-unit variant of an identifier enum.
    if (identifier == Identifier::No || variant.style == Style::Unit) continue;
    if (identifier == Identifier::Field) {
      // In `{ A, B(String), C }` the newtype has i = 1, and 1 + 1 is not 3, so it is reported; in
      // `{ A, B, C(String) }` it has i = 2 and passes.
      if (variant.style == Style::Newtype) {
        // A trailing newtype variant is the field identifier's catch-all.
        if (!last) cx.error_spanned_by(source, syntax::format("`{}` must be the last variant", variant.ident));
      } else {
        cx.error_spanned_by(source, "#[kavro(field_identifier)] may only contain unit variants");
      }
    } else {
      // A variant identifier has no newtype catch-all, so `B(String)` is refused even in last
      // place.
      cx.error_spanned_by(source, "#[kavro(variant_identifier)] may only contain unit variants");
    }
  }
}

// A variant's own function replaces the code that would skip its fields.
void check_variant_skip_attrs(const ctxt::Ctxt& cx, const ast::Container& container) {
  const ast::Data::Enum* data = container.data.as_enum();
  if (!data) return;

  for (const ast::Variant& variant : data->variants) {
    const syntax::Variant& source = *variant.source;
    // The two directions are judged apart. A variant with functions for both, holding a field
    // skipped in both, gets a serialize error and then a deserialize error.
    if (variant.attrs.serialize_with()) {
      if (variant.attrs.skip_serializing()) {
        cx.error_spanned_by(source,
                            syntax::format("variant `{}` cannot have both #[kavro(serialize_with)] and "
                                           "#[kavro(skip_serializing)]",
                                           variant.ident));
      }
      for (const ast::Field& field : variant.fields) {
        // Errors are placed on the variant, so the member's name or position in the text is what
        // tells the user which field is meant. Both tests below may need it.
        std::string member = member_message(field.member);
        if (field.attrs.skip_serializing()) {
          cx.error_spanned_by(source,
                              syntax::format("variant `{}` cannot have both #[kavro(serialize_with)] and a field {} "
                                             "marked with #[kavro(skip_serializing)]",
                                             variant.ident, member));
        }
        // This is independent of the test above: a field with both attributes gets two errors.
        if (field.attrs.skip_serializing_if()) {
          cx.error_spanned_by(source,
                              syntax::format("variant `{}` cannot have both #[kavro(serialize_with)] and a field {} "
                                             "marked with #[kavro(skip_serializing_if)]",
                                             variant.ident, member));
        }
      }
    }
    if (variant.attrs.deserialize_with()) {
      if (variant.attrs.skip_deserializing()) {
        cx.error_spanned_by(source,
                            syntax::format("variant `{}` cannot have both #[kavro(deserialize_with)] and "
                                           "#[kavro(skip_deserializing)]",
                                           variant.ident));
      }
      // One test per field is enough here, since the conditional skip looked at above concerns
      // serializing alone.
      for (const ast::Field& field : variant.fields) {
        if (field.attrs.skip_deserializing()) {
          cx.error_spanned_by(source,
                              syntax::format("variant `{}` cannot have both #[kavro(deserialize_with)] and a field {} "
                                             "marked with #[kavro(skip_deserializing)]",
                                             variant.ident, member_message(field.member)));
        }
      }
    }
  }
}

// An internally tagged struct variant shares one map between the tag and its
// fields, so no field name may be the tag.
void check_internal_tag_field_name_conflict(const ctxt::Ctxt& cx, const ast::Container& container) {
  const ast::Data::Enum* data = container.data.as_enum();
  const TagType& tag = container.attrs.tag();
  if (!data || tag.kind() != TagType::Kind::Internal) return;

  for (const ast::Variant& variant : data->variants) {
    // `A(T)` passes because the names inside `T` are not fields of this variant. An untagged
    // variant does not share its map with the tag, so it may have a field of that name.
    if (variant.style != Style::Struct || variant.attrs.untagged()) continue;
    for (const ast::Field& field : variant.fields) {
      // A name counts in a direction when neither the field nor its variant is skipped there. A
      // field skipped both ways can therefore carry the tag's name.
      bool serialized = !field.attrs.skip_serializing() && !variant.attrs.skip_serializing();
      // The comparison uses the final name, after renaming: with fields renamed to upper case,
      // `type` becomes `TYPE` and no longer meets the tag `type`.
      bool conflict = serialized && field.attrs.name().serialize_name().value() == tag.tag();
      bool deserialized = !field.attrs.skip_deserializing() && !variant.attrs.skip_deserializing();
      // The deserialize side can conflict by itself: a field renamed to the tag's name and skipped
      // for serializing is still read under that name.
      if (!conflict && deserialized) {
        // A Serialize keeps the final deserialize name out of the aliases.
        conflict = field.attrs.name().deserialize_name().value() == tag.tag();
        for (const name::Name& alias : field.attrs.aliases()) {
          if (alias.value() == tag.tag()) conflict = true;
        }
      }
      if (conflict) {
        cx.error_spanned_by(item(container),
                            syntax::format("variant field name `{}` conflicts with internal tag", tag.tag()));
        // This leaves both loops. The message names the tag and the whole item but no field, so a
        // second conflict would repeat it word for word.
        return;
      }
    }
  }
}

void check_adjacent_tag_conflict(const ctxt::Ctxt& cx, const ast::Container& container) {
  const TagType& tag = container.attrs.tag();
  // The kind is tested first, so the two names are read and compared for adjacent tagging alone.
  if (tag.kind() != TagType::Kind::Adjacent || tag.tag() != tag.content()) return;
  cx.error_spanned_by(item(container),
                      syntax::format("enum tags `{}` for type and content conflict with each other", tag.tag()));
}

// A transparent container is its one field: the conversions would stand in
// for that field, and there must be exactly one field that carries the value.
void check_transparent(const ctxt::Ctxt& cx, ast::Container& container, DeriveKind derive) {
  if (!container.attrs.transparent()) return;
  const syntax::DeriveInput& whole = item(container);

  // The three conversion errors do not return. One item can collect all of them, and its field is
  // still looked for and marked afterwards.
  if (container.attrs.type_from()) {
    cx.error_spanned_by(whole, "#[kavro(transparent)] is not allowed with #[kavro(from = \"...\")]");
  }
  if (container.attrs.type_try_from()) {
    cx.error_spanned_by(whole, "#[kavro(transparent)] is not allowed with #[kavro(try_from = \"...\")]");
  }
  if (container.attrs.type_into()) {
    cx.error_spanned_by(whole, "#[kavro(transparent)] is not allowed with #[kavro(into = \"...\")]");
  }

  ast::Data::Struct* data = container.data.as_struct();
  if (!data) {
    cx.error_spanned_by(whole, "#[kavro(transparent)] is not allowed on an enum");
    // Returning here and for a unit struct avoids a second message about a missing field, since
    // neither has one to choose from.
    return;
  }
  if (data->style == Style::Unit) {
    cx.error_spanned_by(whole, "#[kavro(transparent)] is not allowed on a unit struct");
    return;
  }

  // Points into the container's own field list. The loop below does not change that list, so the
  // pointer stays valid until the mark is set.
  ast::Field* transparent_field = nullptr;
  for (ast::Field& field : data->fields) {
    if (!allow_transparent(field, derive)) continue;
    // The second candidate ends the search before the mark is written, so an ambiguous struct has
    // no marked field, and three candidates still give one error.
    if (transparent_field) {
      cx.error_spanned_by(whole, "#[kavro(transparent)] requires struct to have at most one transparent field");
      return;
    }
    transparent_field = &field;
  }
  if (transparent_field) {
    transparent_field->attrs.mark_transparent();
  } else if (derive == DeriveKind::Serialize) {
    cx.error_spanned_by(whole, "#[kavro(transparent)] requires at least one field that is not skipped");
  } else {
    cx.error_spanned_by(whole, "#[kavro(transparent)] requires at least one field that is neither skipped nor has a "
                               "default");
  }
}

// This applies with or without transparent. An item with all three attributes gets this error in
// addition to the transparent ones.
void check_from_and_try_from(const ctxt::Ctxt& cx, const ast::Container& container) {
  if (container.attrs.type_from() && container.attrs.type_try_from()) {
    cx.error_spanned_by(item(container),
                        "#[kavro(from = \"...\")] and #[kavro(try_from = \"...\")] conflict with each other");
  }
}

// The identifier is printed as written, so `r#type` keeps its prefix. A member that is not named
// is taken to hold a position, which `get` relies on.
std::string member_message(const syntax::Member& member) {
  if (const syntax::Ident* ident = member.named()) return "`" + ident->to_string() + "`";
  return "#" + std::to_string(syntax::get<std::pair<uint32_t, syntax::Span>>(member.kind).first);
}

// Eligibility depends on the derive. With `a` defaulted and `b` plain, serializing sees two
// candidates and fails, while deserializing picks `b`.
bool allow_transparent(const ast::Field& field, DeriveKind derive) {
  // A marker field holds no value.
  if (const auto* path = ungroup(*field.ty).as<syntax::TypePath>()) {
    // The match is on the last segment's spelling, so `PhantomData<u8>` and
    // `std::marker::PhantomData<u8>` both count as markers. No type lookup takes place: a marker
    // under another name is treated as an ordinary field.
    if (!path->path.segments.empty() && path->path.segments.back().ident == "PhantomData") return false;
  }
  if (derive == DeriveKind::Serialize) return !field.attrs.skip_serializing();
  // A defaulted field can get its value without input, so it does not compete for the place of the
  // field that is read.
  return !field.attrs.skip_deserializing() && field.attrs.default_().is_none();
}

}  // namespace internals::check
