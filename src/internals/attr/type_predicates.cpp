// Type shape tests for implicit borrowing and `Cow` fields.
#include "internals/attr/type_predicates.h"

#include "internals/ungroup.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace internals::attr {

namespace {

// The last segment of a path type, qualified or not, if it is `name` with
// angle-bracketed arguments.
const syntax::AngleBracketedGenericArguments* last_segment_args(const syntax::Type& ty, std::string_view name) {
  const auto* path = ungroup(ty).as<syntax::TypePath>();
  if (!path || path->path.segments.empty()) return nullptr;
  const syntax::PathSegment& last = path->path.segments.back();
  if (!(last.ident == name)) return nullptr;
  return last.arguments.angle_bracketed();
}

}  // namespace

bool is_primitive_path(const syntax::Path& path, std::string_view name) {
  return !path.leading_colon && path.segments.size() == 1 && path.segments[0].ident == name &&
         path.segments[0].arguments.is_empty();
}

bool is_primitive_type(const syntax::Type& ty, std::string_view name) {
  const auto* path = ungroup(ty).as<syntax::TypePath>();
  return path && !path->qself && is_primitive_path(path->path, name);
}

bool is_str(const syntax::Type& ty) { return is_primitive_type(ty, "str"); }

bool is_slice_u8(const syntax::Type& ty) {
  const auto* slice = ungroup(ty).as<syntax::TypeSlice>();
  return slice && is_primitive_type(*slice->elem, "u8");
}

bool is_reference(const syntax::Type& ty, TypePredicate pred) {
  const auto* reference = ungroup(ty).as<syntax::TypeReference>();
  return reference && !reference->mutability && pred(*reference->elem);
}

bool is_cow(const syntax::Type& ty, TypePredicate pred) {
  const auto* args = last_segment_args(ty, "Cow");
  if (!args || args->args.size() != 2) return false;
  const syntax::Type* borrowed = args->args[1].type();
  return args->args[0].lifetime() && borrowed && pred(*borrowed);
}

bool is_option(const syntax::Type& ty, TypePredicate pred) {
  const auto* args = last_segment_args(ty, "Option");
  if (!args || args->args.size() != 1) return false;
  const syntax::Type* inner = args->args[0].type();
  return inner && pred(*inner);
}

bool is_implicitly_borrowed_reference(const syntax::Type& ty) {
  return is_reference(ty, is_str) || is_reference(ty, is_slice_u8);
}

bool is_implicitly_borrowed(const syntax::Type& ty) {
  return is_implicitly_borrowed_reference(ty) || is_option(ty, is_implicitly_borrowed_reference);
}

syntax::Ident unraw(const syntax::Ident& ident) {
  // Our identifiers hold their text without the prefix and mark rawness
  // apart, so dropping the mark is all there is to do.
  syntax::Ident plain = ident;
  plain.raw = false;
  return plain;
}

}  // namespace internals::attr
