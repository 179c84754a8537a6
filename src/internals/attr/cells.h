// Set-once cells that collect one attribute setting while a container,
// variant or field is read. A cell remembers which key it stands for so that
// a repeated key is reported at its later occurrence, and it keeps the tokens
// of the accepted occurrence for checks that run after the reading.
#pragma once

#include <utility>
#include <vector>

#include "internals/model_fwd.h"
#include "internals/symbol.h"
#include "syntax/optional.h"
#include "syntax/result.h"
#include "syntax/to_tokens.h"
#include "syntax/token.h"

namespace internals::attr {

// Records "duplicate kavro attribute `<key>`" spanned by `occurrence`.
void report_duplicate(const ctxt::Ctxt& ctxt, symbol::Symbol key, const syntax::TokenStream& occurrence);

// A setting with one value. Operations that hand out the content consume the
// cell: `std::move(cell).get()`.
template <class T>
class Attr {
 public:
  static Attr none(const ctxt::Ctxt& ctxt, symbol::Symbol name) { return Attr(ctxt, name); }

  // Stores `value` unless a value is already there; a repeated key is an
  // error at `object`, and the first value and its tokens stay.
  template <syntax::WritesTokens Object>
  void set(const Object& object, T value) {
    syntax::TokenStream tokens = syntax::to_token_stream(object);
    if (value_) {
      report_duplicate(*ctxt_, name_, tokens);
      return;
    }
    tokens_ = std::move(tokens);
    value_.emplace(std::move(value));
  }

  template <syntax::WritesTokens Object>
  void set_opt(const Object& object, syntax::Optional<T> value) {
    if (value) set(object, std::move(*value));
  }

  // For values the reader derives itself: they yield silently to anything
  // the user wrote, and leave the tokens alone.
  void set_if_none(T value) {
    if (!value_) value_.emplace(std::move(value));
  }

  syntax::Optional<T> get() && { return std::move(value_); }

  syntax::Optional<std::pair<syntax::TokenStream, T>> get_with_tokens() && {
    if (!value_) return std::nullopt;
    return std::pair<syntax::TokenStream, T>(std::move(tokens_), std::move(*value_));
  }

 private:
  friend class BoolAttr;

  Attr(const ctxt::Ctxt& ctxt, symbol::Symbol name) : ctxt_(&ctxt), name_(name) {}

  const ctxt::Ctxt* ctxt_;
  symbol::Symbol name_;
  syntax::TokenStream tokens_;
  syntax::Optional<T> value_;
};

// A flag: present or absent, with the same duplicate rule as `Attr`.
class BoolAttr {
 public:
  static BoolAttr none(const ctxt::Ctxt& ctxt, symbol::Symbol name) {
    return BoolAttr(Attr<syntax::Unit>::none(ctxt, name));
  }

  template <syntax::WritesTokens Object>
  void set_true(const Object& object) {
    attr_.set(object, syntax::Unit{});
  }

  // Reading a flag does not consume it.
  bool get() const { return attr_.value_.has_value(); }

  // The inner cell, for checks that span their messages by the flag's key.
  Attr<syntax::Unit> into_attr() && { return std::move(attr_); }

 private:
  explicit BoolAttr(Attr<syntax::Unit> attr) : attr_(std::move(attr)) {}

  Attr<syntax::Unit> attr_;
};

// A setting that collects every occurrence. Only the second occurrence's
// tokens are kept: that is where "more than one" becomes true, so that is
// where `at_most_one` points.
template <class T>
class VecAttr {
 public:
  static VecAttr none(const ctxt::Ctxt& ctxt, symbol::Symbol name) { return VecAttr(ctxt, name); }

  template <syntax::WritesTokens Object>
  void insert(const Object& object, T value) {
    if (values_.size() == 1) duplicate_tokens_ = syntax::to_token_stream(object);
    values_.push_back(std::move(value));
  }

  // The single value; several values are one error and count as none.
  syntax::Optional<T> at_most_one() && {
    if (values_.size() > 1) {
      report_duplicate(*ctxt_, name_, duplicate_tokens_);
      return std::nullopt;
    }
    if (values_.empty()) return std::nullopt;
    return std::move(values_.back());
  }

  std::vector<T> get() && { return std::move(values_); }

 private:
  VecAttr(const ctxt::Ctxt& ctxt, symbol::Symbol name) : ctxt_(&ctxt), name_(name) {}

  const ctxt::Ctxt* ctxt_;
  symbol::Symbol name_;
  syntax::TokenStream duplicate_tokens_;
  std::vector<T> values_;
};

}  // namespace internals::attr
