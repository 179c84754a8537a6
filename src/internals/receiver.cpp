// Self replacement. The traversal is written out node by node rather than
// built on a generic walker: which nodes are entered is the behaviour (a
// `Self` inside a block or a macro must stay as written), so each one is
// listed here on purpose.
#include "internals/receiver.h"

#include <utility>
#include <variant>
#include <vector>

#include "internals/nesting_guard.h"
#include "internals/respan.h"
#include "syntax/panic.h"
#include "syntax/parse.h"
#include "syntax/parser.h"
#include "syntax/to_tokens.h"

namespace internals::receiver {

namespace {

// Every type and expression the walk enters was charged a level by the
// parser, but for the item's own type, spliced in for `Self`, whose
// arguments add two; a chain of operators counts once. Twice the parser's
// limit is more than a parsed tree can reach, so the panic below marks a
// defect of the system, never an input.
constexpr int kMaxVisitDepth = 2 * syntax::kMaxParseDepth;

// One level of the walk over a type or expression.
class Nested : public NestingGuard {
 public:
  explicit Nested(int& depth)
      : NestingGuard(depth, kMaxVisitDepth, "internal error: Self replacement nested too deeply") {}
};

bool starts_with_self(const syntax::Path& path) {
  return !path.leading_colon && !path.segments.empty() && path.segments[0].ident == "Self";
}

}  // namespace

void replace_receiver(syntax::DeriveInput& input) {
  syntax::TokenStream tokens = syntax::to_token_stream(input.ident);
  syntax::write_tokens(input.generics.type_generics(), tokens);
  syntax::Result<syntax::TypePath> self_ty = syntax::parse_type_path(tokens);
  if (!self_ty.ok()) syntax::panic("internal error: the item's own type does not parse: " + self_ty.error().message());

  ReplaceReceiver visitor(*self_ty);
  visitor.visit_generics_mut(input.generics);
  visitor.visit_data_mut(input.data);
}

syntax::TypePath ReplaceReceiver::self_ty(syntax::Span span) const {
  syntax::TokenStream tokens = respan::respan(syntax::to_token_stream(*self_ty_), span);
  syntax::Result<syntax::TypePath> ty = syntax::parse_type_path(tokens);
  if (!ty.ok()) syntax::panic("internal error: the item's own type does not parse: " + ty.error().message());
  return std::move(ty).value();
}

void ReplaceReceiver::self_to_qself(syntax::Optional<syntax::QSelf>& qself, syntax::Path& path) const {
  if (!starts_with_self(path)) return;
  if (path.segments.size() == 1) {
    self_to_expr_path(path);
    return;
  }
  syntax::Span span = path.segments[0].ident.span;
  qself = syntax::QSelf{.ty = syntax::Box<syntax::Type>(syntax::Type{self_ty(span)}),
                        .position = 0,
                        .lt = syntax::token::Lt::at(span),
                        .as_token = std::nullopt,
                        .gt = syntax::token::Gt::at(span)};
  // `Self :: Assoc` becomes `<..> :: Assoc`: the separator after `Self`
  // turns into the leading one of what remains.
  auto& pairs = path.segments.pairs();
  path.leading_colon = pairs.front().punct;
  pairs.erase(pairs.begin());
}

void ReplaceReceiver::self_to_expr_path(syntax::Path& path) const {
  syntax::Path expr_path = self_ty(path.segments[0].ident.span).path;
  // In expression position `Node<T>` would read as comparisons.
  for (syntax::PathSegment& segment : expr_path.segments) {
    auto* args = segment.arguments.angle_bracketed();
    if (args && !args->colon2 && !args->args.empty()) args->colon2 = syntax::token::PathSep{};
  }
  path = std::move(expr_path);
}

void ReplaceReceiver::visit_generics_mut(syntax::Generics& generics) {
  for (syntax::GenericParam& param : generics.params) {
    if (syntax::TypeParam* type = param.type()) {
      for (syntax::TypeParamBound& bound : type->bounds) visit_type_param_bound_mut(bound);
    }
  }
  if (!generics.where_clause) return;
  for (syntax::WherePredicate& predicate : generics.where_clause->predicates) {
    if (syntax::PredicateType* bounded = predicate.type()) {
      visit_type_mut(*bounded->bounded_ty);
      for (syntax::TypeParamBound& bound : bounded->bounds) visit_type_param_bound_mut(bound);
    }
  }
}

void ReplaceReceiver::visit_data_mut(Data& data) {
  auto visit_fields = [this](syntax::Fields& fields) {
    if (syntax::FieldList* list = fields.list()) {
      for (syntax::Field& field : *list) visit_type_mut(field.ty);
    }
  };
  if (syntax::DataStruct* data_struct = syntax::get_if<syntax::DataStruct>(&data)) {
    visit_fields(data_struct->fields);
  } else if (syntax::DataEnum* data_enum = syntax::get_if<syntax::DataEnum>(&data)) {
    for (syntax::Variant& variant : data_enum->variants) visit_fields(variant.fields);
  }
}

void ReplaceReceiver::visit_type_mut(syntax::Type& ty) {
  Nested nested(depth_);
  if (auto* path = ty.as<syntax::TypePath>(); path && !path->qself && path->path.is_ident("Self")) {
    ty = syntax::Type{self_ty(path->path.segments[0].ident.span)};
    return;
  }
  if (auto* t = ty.as<syntax::TypePath>()) {
    visit_type_path_mut(*t);
  } else if (auto* t = ty.as<syntax::TypeArray>()) {
    visit_type_mut(*t->elem);
    visit_expr_mut(*t->len);
  } else if (auto* t = ty.as<syntax::TypeBareFn>()) {
    for (syntax::BareFnArg& arg : t->inputs) visit_type_mut(arg.ty);
    visit_return_type_mut(t->output);
  } else if (auto* t = ty.as<syntax::TypeGroup>()) {
    visit_type_mut(*t->elem);
  } else if (auto* t = ty.as<syntax::TypeParen>()) {
    visit_type_mut(*t->elem);
  } else if (auto* t = ty.as<syntax::TypeSlice>()) {
    visit_type_mut(*t->elem);
  } else if (auto* t = ty.as<syntax::TypePtr>()) {
    visit_type_mut(*t->elem);
  } else if (auto* t = ty.as<syntax::TypeReference>()) {
    visit_type_mut(*t->elem);
  } else if (auto* t = ty.as<syntax::TypeImplTrait>()) {
    for (syntax::TypeParamBound& bound : t->bounds) visit_type_param_bound_mut(bound);
  } else if (auto* t = ty.as<syntax::TypeTraitObject>()) {
    for (syntax::TypeParamBound& bound : t->bounds) visit_type_param_bound_mut(bound);
  } else if (auto* t = ty.as<syntax::TypeTuple>()) {
    for (syntax::Type& elem : t->elems) visit_type_mut(elem);
  } else if (auto* t = ty.as<syntax::TypeMacro>()) {
    visit_macro_mut(t->mac);
  }
  // `_`, `!` and verbatim types hold nothing to rewrite.
}

void ReplaceReceiver::visit_type_path_mut(syntax::TypePath& ty) {
  if (!ty.qself) self_to_qself(ty.qself, ty.path);
  if (ty.qself) visit_type_mut(*ty.qself->ty);
  visit_path_mut(ty.path);
}

void ReplaceReceiver::visit_expr_path_mut(syntax::ExprPath& expr) {
  if (!expr.qself) self_to_qself(expr.qself, expr.path);
  if (expr.qself) visit_type_mut(*expr.qself->ty);
  visit_path_mut(expr.path);
}

void ReplaceReceiver::visit_expr_mut(syntax::Expr& expr) {
  Nested nested(depth_);
  // A chain (`a + b + c`, `x.a.b`) is as deep as it is long: its leading
  // operands are walked in a loop, bottom first, as they are written.
  std::vector<syntax::Expr*> chain{&expr};
  while (syntax::Box<syntax::Expr>* operand = syntax::leading_operand(*chain.back())) chain.push_back(operand->get());
  for (auto node = chain.rbegin(); node != chain.rend(); ++node) visit_expr_parts_mut(**node);
}

void ReplaceReceiver::visit_expr_parts_mut(syntax::Expr& expr) {
  if (auto* e = expr.as<syntax::ExprBinary>()) {
    visit_expr_mut(*e->right);
  } else if (auto* e = expr.as<syntax::ExprIndex>()) {
    visit_expr_mut(*e->index);
  } else if (auto* e = expr.as<syntax::ExprCall>()) {
    for (syntax::Expr& arg : e->args) visit_expr_mut(arg);
  } else if (auto* e = expr.as<syntax::ExprCast>()) {
    visit_type_mut(*e->ty);
  } else if (auto* e = expr.as<syntax::ExprParen>()) {
    visit_expr_mut(*e->expr);
  } else if (auto* e = expr.as<syntax::ExprUnary>()) {
    visit_expr_mut(*e->expr);
  } else if (auto* e = expr.as<syntax::ExprPath>()) {
    visit_expr_path_mut(*e);
  }
  // A field access holds nothing but its operand. Blocks, literals, groups
  // and every verbatim expression stay as written.
}

void ReplaceReceiver::visit_path_mut(syntax::Path& path) {
  for (syntax::PathSegment& segment : path.segments) visit_path_arguments_mut(segment.arguments);
}

void ReplaceReceiver::visit_path_arguments_mut(syntax::PathArguments& arguments) {
  if (auto* angle = arguments.angle_bracketed()) {
    for (syntax::GenericArgument& arg : angle->args) {
      if (syntax::Type* ty = arg.type()) {
        visit_type_mut(*ty);
      } else if (syntax::AssocType* binding = arg.assoc_type()) {
        visit_type_mut(binding->ty);
      }
    }
  } else if (auto* paren = arguments.parenthesized()) {
    for (syntax::Type& input : paren->inputs) visit_type_mut(input);
    visit_return_type_mut(paren->output);
  }
}

void ReplaceReceiver::visit_type_param_bound_mut(syntax::TypeParamBound& bound) {
  if (syntax::TraitBound* trait = bound.trait()) visit_path_mut(trait->path);
}

void ReplaceReceiver::visit_return_type_mut(syntax::Optional<syntax::ReturnType>& output) {
  if (output) visit_type_mut(*output->ty);
}

void ReplaceReceiver::visit_macro_mut(syntax::Macro&) {}

}  // namespace internals::receiver
