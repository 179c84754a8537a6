// Building the container model: `ast::Container::from_ast` (declared with
// the model) and the builders it runs for the variants of an enum and the
// fields of a struct or variant. Building sits above the consistency checks,
// which read the model it has built.
#pragma once

#include <utility>
#include <vector>

#include "internals/model_fwd.h"
#include "syntax/derive_input.h"
#include "syntax/token.h"

namespace internals::ast {

std::vector<Variant> enum_from_ast(const ctxt::Ctxt& cx, const syntax::DataEnum& data,
                                   const attr::Default& container_default, const syntax::Ident& private_ident);
std::pair<Style, std::vector<Field>> struct_from_ast(const ctxt::Ctxt& cx, const syntax::Fields& fields,
                                                     const attr::Variant* variant,
                                                     const attr::Default& container_default,
                                                     const syntax::Ident& private_ident);
std::vector<Field> fields_from_ast(const ctxt::Ctxt& cx, const syntax::FieldList& fields, const attr::Variant* variant,
                                   const attr::Default& container_default, const syntax::Ident& private_ident);

}  // namespace internals::ast
