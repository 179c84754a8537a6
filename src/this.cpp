// The implemented type's paths.
#include "this.h"

#include "internals/ast.h"
#include "syntax/fixed_tokens.h"
#include "syntax/panic.h"

namespace this_ {

namespace {

// Generic arguments are only printed for the remote path: for the item itself
// the drivers print its generics next to the bare identifier.
syntax::Path own_path(const internals::ast::Container& container) { return syntax::Path::from(container.ident); }

}  // namespace

syntax::Path this_type(const internals::ast::Container& container) {
  const syntax::Path* remote = container.attrs.remote();
  if (!remote) return own_path(container);
  syntax::Path path = *remote;
  for (syntax::PathSegment& segment : path.segments) {
    if (syntax::AngleBracketedGenericArguments* args = segment.arguments.angle_bracketed()) args->colon2.reset();
  }
  return path;
}

syntax::Path this_value(const internals::ast::Container& container) {
  const syntax::Path* remote = container.attrs.remote();
  if (!remote) return own_path(container);
  syntax::Path path = *remote;
  for (syntax::PathSegment& segment : path.segments) {
    syntax::AngleBracketedGenericArguments* args = segment.arguments.angle_bracketed();
    if (args && !args->colon2) args->colon2 = syntax::token::PathSep::at(args->lt.span());
  }
  return path;
}

std::string type_name(const syntax::Path& this_type) {
  if (this_type.segments.empty()) syntax::panic("internal error: entered unreachable code: a path without segments");
  return this_type.segments.back().ident.to_string();
}

}  // namespace this_
