// Types, every form the language has: paths (qualified or not), references,
// raw pointers, slices, arrays, tuples, parenthesised types, bare functions,
// `impl Bounds`, trait objects with or without `dyn`, macro invocations, `_`,
// `!`, the none-delimited group a `$t:ty` fragment arrives in, and verbatim
// tokens for anything else.
#pragma once

#include <type_traits>
#include "syntax/one_of.h"
#include <vector>

#include "syntax/attr.h"
#include "syntax/box.h"
#include "syntax/fixed_tokens.h"
#include "syntax/generics.h"
#include "syntax/macro.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/punctuated.h"

namespace syntax {

struct BareFnArg;

// `...` last among a bare function's parameters, with its trailing comma.
struct BareVariadic {
  std::vector<Attribute> attrs;
  Optional<Ident> name;
  Optional<token::Colon> colon;
  token::DotDotDot dots;
  Optional<token::Comma> comma;

  void write_tokens(TokenStream& out) const;
};


// `-> T`
struct ReturnType {
  token::RArrow arrow;
  Box<Type> ty;

  void write_tokens(TokenStream& out) const;
};

// `[T; N]`
struct TypeArray {
  token::Bracket bracket;
  Box<Type> elem;
  token::Semi semi;
  Box<Expr> len;
};

// `extern "C"`
struct Abi {
  token::Extern extern_token;
  Optional<Literal> name;
};

// `for<'a> unsafe extern "C" fn(x: A, ...) -> R`
struct TypeBareFn {
  Optional<BoundLifetimes> lifetimes;
  Optional<token::Unsafe> unsafety;
  Optional<Abi> abi;
  token::Fn fn_token;
  token::Paren paren;
  Punctuated<BareFnArg, token::Comma> inputs;
  Optional<BareVariadic> variadic;
  Optional<ReturnType> output;
};

// The invisible group around a `$t:ty` fragment.
struct TypeGroup {
  DelimSpan group;
  Box<Type> elem;
};

struct TypeImplTrait {
  token::Impl impl_token;
  Bounds bounds;
};

struct TypeInfer {
  token::Underscore underscore;
};

struct TypeMacro {
  Macro mac;
};

struct TypeNever {
  token::Not bang;
};

struct TypeParen {
  token::Paren paren;
  Box<Type> elem;
};

struct TypePath {
  Optional<QSelf> qself;
  Path path;

  void write_tokens(TokenStream& out) const { write_qualified_path(qself, path, out); }
};

// `*const T`, `*mut T`
struct TypePtr {
  token::Star star;
  Optional<token::Const> const_token;
  Optional<token::Mut> mutability;
  Box<Type> elem;
};

// `&'a mut T`
struct TypeReference {
  token::And and_token;
  Optional<Lifetime> lifetime;
  Optional<token::Mut> mutability;
  Box<Type> elem;
};

struct TypeSlice {
  token::Bracket bracket;
  Box<Type> elem;
};

// `dyn A + B`, or without `dyn` (`A + B`).
struct TypeTraitObject {
  Optional<token::Dyn> dyn_token;
  Bounds bounds;
};

struct TypeTuple {
  token::Paren paren;
  Punctuated<Type, token::Comma> elems;
};

struct TypeVerbatim {
  TokenStream tokens;
};

KAVRO_DECLARE_BOXED(TypeBareFn);
KAVRO_DECLARE_BOXED(TypeMacro);

// The bare-function and macro forms are boxed: they are large and rare, and
// every type costs its size in each field that holds one and in stack on
// the parser's recursion path.
struct Type {
  OneOf<TypePath, TypeReference, TypePtr, TypeSlice, TypeArray, TypeTuple, TypeParen, Box<TypeBareFn>,
               TypeImplTrait, TypeTraitObject, Box<TypeMacro>, TypeInfer, TypeNever, TypeGroup, TypeVerbatim>
      kind;

  Type() = default;
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Type>)
  Type(T form) : kind(std::move(form)) {}
  Type(TypeBareFn form);
  Type(TypeMacro form);

  // The form if it is a T (a boxed form is found through its box).
  template <class T>
  T* as() {
    if constexpr (std::is_same_v<T, TypeBareFn> || std::is_same_v<T, TypeMacro>) {
      auto* b = get_if<Box<T>>(&kind);
      return b ? b->get() : nullptr;
    } else {
      return get_if<T>(&kind);
    }
  }
  template <class T>
  const T* as() const {
    return const_cast<Type*>(this)->as<T>();
  }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(TypePath, TypeReference, TypePtr, TypeSlice, TypeArray, TypeTuple, TypeParen, Box<TypeBareFn>, TypeImplTrait, TypeTraitObject, Box<TypeMacro>, TypeInfer, TypeNever, TypeGroup, TypeVerbatim);

struct BareFnArg {
  std::vector<Attribute> attrs;
  Optional<Ident> name;  // `x` or `_` in `x: A`
  Optional<token::Colon> colon;
  Type ty;

  void write_tokens(TokenStream& out) const;
};

// `Fn(A, B) -> C`
struct ParenthesizedGenericArguments {
  token::Paren paren;
  Punctuated<Type, token::Comma> inputs;
  Optional<ReturnType> output;

  void write_tokens(TokenStream& out) const;
};

// `Item = T`, `Item<'a> = T`
struct AssocType {
  Ident ident;
  Optional<AngleBracketedGenericArguments> generics;
  token::Eq eq;
  Type ty;

  void write_tokens(TokenStream& out) const;
};

// A type where a `+` continues it into a trait object (`dyn A + B`,
// generic arguments, field types).
Result<Type> parse_type(Parser& input);
// A type that stops before `+`: after `&`, `*const`, `->` and `as`.
Result<Type> parse_type_no_plus(Parser& input);
// `-> T`, if present.
Result<Optional<ReturnType>> parse_return_type(Parser& input);
// The same into `output`, for the recursion path (see parse_path_into).
Status parse_return_type_into(Parser& input, Optional<ReturnType>& output);

}  // namespace syntax
