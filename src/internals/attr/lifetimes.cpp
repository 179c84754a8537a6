// Lifetime collection. Both walks keep their own stack instead of recursing,
// so a deeply nested field type or macro argument cannot exhaust the
// compiler's stack; they visit in source order, so that of two lifetimes
// with the same name the first written is the one kept.
#include "internals/attr/lifetimes.h"

#include <utility>
#include <variant>
#include <vector>

#include "internals/ctxt.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/lifetime.h"
#include "syntax/type.h"

namespace internals::attr {

namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Pending work of the type walk: a type still to be searched, or a lifetime
// already found that must be added after the ones written before it.
using TypeWork = std::variant<const syntax::Type*, const syntax::Lifetime*>;

// The parts of `ty` that are searched, in source order.
void children(const syntax::Type& ty, std::vector<TypeWork>& out, std::set<syntax::Lifetime>& found) {
  syntax::visit(Overloaded{
                 [&](const syntax::TypeSlice& t) { out.push_back(t.elem.get()); },
                 [&](const syntax::TypeArray& t) { out.push_back(t.elem.get()); },
                 [&](const syntax::TypePtr& t) { out.push_back(t.elem.get()); },
                 [&](const syntax::TypeParen& t) { out.push_back(t.elem.get()); },
                 [&](const syntax::TypeGroup& t) { out.push_back(t.elem.get()); },
                 [&](const syntax::TypeReference& t) {
                   if (t.lifetime) out.push_back(&*t.lifetime);
                   out.push_back(t.elem.get());
                 },
                 [&](const syntax::TypeTuple& t) {
                   for (const syntax::Type& elem : t.elems) out.push_back(&elem);
                 },
                 [&](const syntax::TypePath& t) {
                   if (t.qself) out.push_back(t.qself->ty.get());
                   for (const syntax::PathSegment& segment : t.path.segments) {
                     const auto* args = segment.arguments.angle_bracketed();
                     if (!args) continue;
                     for (const syntax::GenericArgument& arg : args->args) {
                       if (const syntax::Lifetime* lifetime = arg.lifetime()) {
                         out.push_back(lifetime);
                       } else if (const syntax::Type* type = arg.type()) {
                         out.push_back(type);
                       } else if (const syntax::AssocType* binding = arg.assoc_type()) {
                         out.push_back(&binding->ty);
                       }
                     }
                   }
                 },
                 [&](const syntax::Box<syntax::TypeMacro>& t) { collect_lifetimes_from_tokens(t->mac.tokens, found); },
                 [](const auto&) {},
             },
             ty.kind);
}

}  // namespace

syntax::Optional<std::set<syntax::Lifetime>> borrowable_lifetimes(const ctxt::Ctxt& cx, std::string_view name,
                                                                  const syntax::Field& field) {
  std::set<syntax::Lifetime> lifetimes;
  collect_lifetimes(field.ty, lifetimes);
  if (lifetimes.empty()) {
    cx.error_spanned_by(field, syntax::format("field `{}` has no lifetimes to borrow", name));
    return std::nullopt;
  }
  return lifetimes;
}

void collect_lifetimes(const syntax::Type& ty, std::set<syntax::Lifetime>& out) {
  std::vector<TypeWork> stack{&ty};
  std::vector<TypeWork> next;
  while (!stack.empty()) {
    TypeWork work = stack.back();
    stack.pop_back();
    if (const auto* lifetime = std::get_if<const syntax::Lifetime*>(&work)) {
      out.insert(**lifetime);
      continue;
    }
    next.clear();
    children(*std::get<const syntax::Type*>(work), next, out);
    stack.insert(stack.end(), next.rbegin(), next.rend());
  }
}

void collect_lifetimes_from_tokens(const syntax::TokenStream& tokens, std::set<syntax::Lifetime>& out) {
  // Flat: every token of every group, in order.
  std::span<const syntax::TokenRecord> records = tokens.records();
  for (uint32_t i = 0; i < records.size(); ++i) {
    syntax::Maybe<syntax::Punct> punct = syntax::TokenTree(&tokens, i).punct();
    if (!punct || punct->ch != '\'' || !punct->is_joint()) continue;
    // An apostrophe that ends its group is followed by nothing.
    if (i + 1 == records.size() || records[i + 1].kind == syntax::RecordKind::Close) continue;
    // The token after the apostrophe is taken whatever it is: `'(` is no
    // lifetime, and its group is not searched.
    syntax::TokenTree name(&tokens, i + 1);
    if (syntax::Maybe<syntax::IdentRef> ident = name.ident()) out.insert(syntax::Lifetime{punct->span, ident->owned()});
    i = name.end_record() - 1;
  }
}

}  // namespace internals::attr
