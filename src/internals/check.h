// Consistency checks on the freshly built model: combinations of attributes
// that no single key reader can judge. The generators rely on what these
// exclude (getters only in remote structs, no flattening in tuple bodies,
// identifier enums of the allowed shapes, exactly one transparent field), so
// a model that fails here is never handed to them. The transparent check
// also picks and marks the transparent field.
#pragma once

#include <cstdint>
#include <string>

#include "internals/derive_kind.h"

namespace syntax {
struct Member;
}  // namespace syntax

namespace internals::ctxt {
class Ctxt;
}  // namespace internals::ctxt

namespace internals::ast {
struct Container;
struct Field;
enum class Style : uint8_t;
}  // namespace internals::ast

namespace internals::check {

// Runs every check below, in this order; none stops the others.
void check(const ctxt::Ctxt& cx, ast::Container& container, DeriveKind derive);

void check_default_on_tuple(const ctxt::Ctxt& cx, const ast::Container& container);
void check_remote_generic(const ctxt::Ctxt& cx, const ast::Container& container);
void check_getter(const ctxt::Ctxt& cx, const ast::Container& container);
void check_flatten(const ctxt::Ctxt& cx, const ast::Container& container);
void check_flatten_field(const ctxt::Ctxt& cx, ast::Style style, const ast::Field& field);
void check_identifier(const ctxt::Ctxt& cx, const ast::Container& container);
void check_variant_skip_attrs(const ctxt::Ctxt& cx, const ast::Container& container);
void check_internal_tag_field_name_conflict(const ctxt::Ctxt& cx, const ast::Container& container);
void check_adjacent_tag_conflict(const ctxt::Ctxt& cx, const ast::Container& container);
void check_transparent(const ctxt::Ctxt& cx, ast::Container& container, DeriveKind derive);
void check_from_and_try_from(const ctxt::Ctxt& cx, const ast::Container& container);

// A field as messages name it: "`name`" as written, or "#0" by position.
std::string member_message(const syntax::Member& member);

// Whether the field can be the one a transparent container stands for.
bool allow_transparent(const ast::Field& field, DeriveKind derive);

}  // namespace internals::check
