// Shape tests on field types that decide implicit borrowing (`&str`,
// `&[u8]`, `Option<&str>`) and the borrowing functions of `Cow` fields.
// They look at the type as written, so `&'a str` and `&str` agree while an
// alias of `str` does not count; invisible groups from macro expansion are
// looked through.
#pragma once

#include <string_view>

#include "syntax/token.h"

namespace syntax {
struct Path;
struct Type;
}  // namespace syntax

namespace internals::attr {

using TypePredicate = bool (*)(const syntax::Type& ty);

// `name` alone: no leading `::`, one segment, no (or empty) arguments.
bool is_primitive_path(const syntax::Path& path, std::string_view name);
bool is_primitive_type(const syntax::Type& ty, std::string_view name);
bool is_str(const syntax::Type& ty);
// `[u8]`
bool is_slice_u8(const syntax::Type& ty);
// `&T` or `&'a T`, never `&mut T`, with `pred(T)`.
bool is_reference(const syntax::Type& ty, TypePredicate pred);
// `...::Cow<'a, T>` with `pred(T)`; the lifetime must be written.
bool is_cow(const syntax::Type& ty, TypePredicate pred);
// `...::Option<T>` with `pred(T)`.
bool is_option(const syntax::Type& ty, TypePredicate pred);
// `&str` or `&[u8]`, with or without a lifetime.
bool is_implicitly_borrowed_reference(const syntax::Type& ty);
// The same, or one of them inside `Option`.
bool is_implicitly_borrowed(const syntax::Type& ty);

// The identifier without its raw prefix (`r#type` gives `type`), at the same
// span: the source name of a container, variant or field.
syntax::Ident unraw(const syntax::Ident& ident);

}  // namespace internals::attr
