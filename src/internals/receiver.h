// Rewrites `Self` in the item's generics and field types into the item's own
// type, before anything reads the item: generated impls and helper types
// live outside the item, where `Self` would mean something else or nothing.
// Each replacement carries the span of the `Self` it replaces. Only the
// nodes listed on ReplaceReceiver are entered: attributes, discriminants,
// blocks and macro invocations keep their tokens as written.
#pragma once

#include <variant>

#include "syntax/derive_input.h"
#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace internals::receiver {

// The body of a derive input: a struct, an enum or a union.
using Data = decltype(syntax::DeriveInput::data);

// Rewrites the generics, then the field types, of `input`.
void replace_receiver(syntax::DeriveInput& input);

class ReplaceReceiver {
 public:
  // `self_ty` is the item's type, `Node<'a, T, N>`; it must outlive the visitor.
  explicit ReplaceReceiver(const syntax::TypePath& self_ty) : self_ty_(&self_ty) {}

  // The item's type with every token at `span`.
  syntax::TypePath self_ty(syntax::Span span) const;
  // `Self::Assoc` becomes `<Node<T>>::Assoc`; a lone `Self` the expression
  // form `Node::<T>`.
  void self_to_qself(syntax::Optional<syntax::QSelf>& qself, syntax::Path& path) const;
  void self_to_expr_path(syntax::Path& path) const;

  void visit_generics_mut(syntax::Generics& generics);
  void visit_data_mut(Data& data);
  void visit_type_mut(syntax::Type& ty);
  void visit_type_path_mut(syntax::TypePath& ty);
  void visit_expr_path_mut(syntax::ExprPath& expr);
  void visit_expr_mut(syntax::Expr& expr);
  void visit_path_mut(syntax::Path& path);
  void visit_path_arguments_mut(syntax::PathArguments& arguments);
  void visit_type_param_bound_mut(syntax::TypeParamBound& bound);
  void visit_return_type_mut(syntax::Optional<syntax::ReturnType>& output);
  void visit_macro_mut(syntax::Macro& mac);

 private:
  // One node of an expression without its leading operand.
  void visit_expr_parts_mut(syntax::Expr& expr);

  const syntax::TypePath* self_ty_;
  // Nesting of types and expressions being visited. The parser bounds how
  // deep a parsed tree is, so passing the limit is a defect of the system.
  int depth_ = 0;
};

}  // namespace internals::receiver
