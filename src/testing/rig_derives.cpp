// The rigs' derives, and their own entry point in the engine's shape.
#include "testing/rig_derives.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "bridge/abi.h"
#include "internals/ctxt.h"
#include "lib.h"
#include "syntax/panic.h"
#include "syntax/parse.h"

namespace rig_derives {

namespace {

using internals::ctxt::Ctxt;
using syntax::TokenStream;

using syntax::TokenTree;
using Trees = std::vector<TokenTree>;

Trees trees_of(syntax::TokenView view) { return Trees(view.begin(), view.end()); }

bool is_path_separator(const Trees& s, size_t i) {
  // The first colon must be joint, so `: :` written apart is no separator. The length test comes
  // first because `path_end` may pass an index at the end of the list.
  return i + 1 < s.size() && s[i].punct() && s[i].punct()->ch == ':' && s[i].punct()->is_joint() &&
         s[i + 1].is_punct(':');
}

// The end of the path `a::b::...` that starts at `i`, or `i` when there is
// none there.
size_t path_end(const Trees& s, size_t i) {
  // Reads `s[i]` unchecked: the caller must pass an index within the list.
  if (!s[i].is_ident("a")) return i;
  // Each further segment adds three trees, two colons and an identifier: for `a::b::C` at 0, `end`
  // goes 1, 4, 7. A trailing `::` with no identifier after it is left out.
  size_t end = i + 1;
  while (is_path_separator(s, end) && end + 2 < s.size() && s[end + 2].ident()) end += 3;
  // A lone `a` counts as no path, so it gets no error.
  return end == i + 1 ? i : end;
}

// Records the marks in source order, walking the nested groups with an
// explicit stack.
void record_marks(const Ctxt& ctxt, const TokenStream& item, bool& found) {
  // Each frame owns a copy of one group's trees and the index of the next one to visit. Depth of
  // nesting therefore costs heap, not call stack.
  std::vector<std::pair<Trees, size_t>> stack;
  stack.emplace_back(trees_of(item), 0);
  while (!stack.empty()) {
    if (stack.back().second == stack.back().first.size()) {
      stack.pop_back();
      continue;
    }
    const Trees& s = stack.back().first;
    size_t i = stack.back().second;
    if (size_t end = path_end(s, i); end != i) {
      TokenStream path;
      for (size_t k = i; k < end; ++k) path.push(s[k]);
      ctxt.error_spanned_by(path, "error over the path");
      found = true;
      // Resumes behind the path, so an `a` further along in it does not start a second error.
      stack.back().second = end;
      continue;
    }
    // Advances before a nested group is pushed, so that this frame resumes after the group once
    // the inner frame is popped; otherwise it would enter the same group forever.
    ++stack.back().second;
    if (s[i].is_ident("__error_here")) {
      TokenStream token;
      token.push(s[i]);
      ctxt.error_spanned_by(token, "error at the marked token");
      found = true;
    } else if (auto g = s[i].group()) {
      stack.emplace_back(trees_of(g->stream), 0);  // invalidates `s`
    }
  }
}

}  // namespace

TokenStream echo(TokenStream input) {
  return render(run_expansion(input, [](TokenStream& item) -> syntax::Result<TokenStream> {
    TokenStream echoed;
    bool renamed = false;
    bool after_keyword = false;
    for (TokenTree tree : item) {
      auto ident = tree.ident();
      // Only the top-level trees are visited, and only the first identifier directly after a
      // keyword changes: `struct Foo` becomes `struct FooEcho`. Uses of the name inside groups
      // keep the old text.
      if (after_keyword && ident && !renamed) {
        syntax::Ident name = ident->owned();
        name.text += "Echo";
        echoed.push(name);
        renamed = true;
      } else {
        echoed.push(tree);
      }
      after_keyword = tree.is_ident("struct") || tree.is_ident("enum") || tree.is_ident("union");
    }
    return echoed;
  }));
}

TokenStream error_at_marker(TokenStream input) {
  return render(run_expansion(input, [](TokenStream& item) -> syntax::Result<TokenStream> {
    Ctxt ctxt;
    bool found = false;
    record_marks(ctxt, item, found);
    if (!found) ctxt.error_spanned_by(item, "error over the whole item");
    // At least one error is recorded by now, from a mark or from the fallback, so this check is
    // what hands the errors back as the result.
    KAVRO_TRY(std::move(ctxt).check());
    return TokenStream{};
  }));
}

// Throws outside `run_expansion`, unlike the other derives here, so the exception travels straight
// up to the caller of `run_rig_derive`.
TokenStream throw_exception(TokenStream) { throw std::runtime_error("exception thrown inside the engine"); }

TokenStream reprint(TokenStream input) {
  return render(run_expansion(input, [](TokenStream& tokens) -> syntax::Result<TokenStream> {
    // A parse failure leaves the lambda here, before anything is renamed or printed.
    syntax::DeriveInput item = KAVRO_TRY(syntax::parse_derive_input(tokens));
    item.ident.text += "Reprinted";
    return syntax::to_token_stream(item);
  }));
}

TokenStream unchecked_ctxt(TokenStream input) {
  return render(run_expansion(input, [](TokenStream& item) -> syntax::Result<TokenStream> {
    Ctxt ctxt;
    // `ctxt` goes out of scope with this error in it and `check()` never called, which is the case
    // this derive exists to produce.
    ctxt.error_spanned_by(item, "recorded but never checked");
    return TokenStream{};
  }));
}

namespace {

TokenStream run_rig_derive(uint32_t derive_id, TokenStream input) {
  // The enum has a fixed underlying type, so casting an unknown id is well defined; it matches no
  // case and reaches the call below the switch.
  switch (RigDerive(derive_id)) {
    case RigDerive::Echo: return echo(std::move(input));
    case RigDerive::ErrorAtMarker: return error_at_marker(std::move(input));
    case RigDerive::Throw: return throw_exception(std::move(input));
    case RigDerive::UncheckedCtxt: return unchecked_ctxt(std::move(input));
    case RigDerive::Reprint: return reprint(std::move(input));
    case RigDerive::SerializeTokenByToken: return derive_serialize(std::move(input));
    case RigDerive::DeserializeTokenByToken: return derive_deserialize(std::move(input));
  }
  // Nothing is returned after this call, so it must not come back.
  bridge::unknown_derive(derive_id);
}

}  // namespace

}  // namespace rig_derives

extern "C" uint32_t kavro_rig_expand(uint32_t derive_id, const uint8_t* input, size_t input_len,
                                     KavroEngineOutput* output) noexcept {
  // These two ids run the real derives with text runs turned off, so their output can be compared
  // with the usual return path. A new token-by-token derive must be added here as well as to the
  // switch.
  bool token_by_token = derive_id == uint32_t(rig_derives::RigDerive::SerializeTokenByToken) ||
                        derive_id == uint32_t(rig_derives::RigDerive::DeserializeTokenByToken);
  return bridge::expand_at_boundary(rig_derives::run_rig_derive, derive_id, input, input_len, output,
                                    /*text_runs=*/!token_by_token);
}
