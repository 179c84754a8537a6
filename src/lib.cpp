// The entry points: run one expansion, turn its error into compile errors,
// and raise any panic that a destructor had to defer.
#include "lib.h"

#include <utility>

#include "de.h"
#include "phase_timings.h"
#include "ser.h"
#include "syntax/panic.h"
#include "syntax/parse.h"

// Destructors cannot throw, so a failure they detect waits in the
// deferred-panic slot and is raised here, once the expansion is back; the
// slot is cleared first so that nothing leaks in from an earlier expansion on
// this thread.
syntax::Result<syntax::TokenStream> run_expansion(syntax::TokenStream& input, Expansion expand) {
  (void)syntax::take_deferred_panic();
  syntax::Result<syntax::TokenStream> expanded = expand(input);
  if (auto message = syntax::take_deferred_panic()) syntax::panic(*message);
  return expanded;
}

syntax::TokenStream render(syntax::Result<syntax::TokenStream> expanded) {
  return expanded.ok() ? std::move(expanded).value() : expanded.error().to_compile_error();
}

// A token stream that is not a derive input is answered with the parser's
// error alone; no expander runs. The parsed item lives until the expansion
// has been rendered, since the model borrows from it.
syntax::Result<syntax::TokenStream> expand_derive(internals::DeriveKind kind, syntax::TokenStream input) {
  return run_expansion(input, [kind](syntax::TokenStream& tokens) -> syntax::Result<syntax::TokenStream> {
    syntax::Result<syntax::DeriveInput> parsed = [&] {
      phase_timings::Scope timed(phase_timings::Parse);
      return syntax::parse_derive_input(tokens);
    }();
    syntax::DeriveInput item = KAVRO_TRY(std::move(parsed));
    // The syntax tree holds copies of all it read, so the input has no
    // reader left: its memory goes before the model and the output take any.
    tokens = syntax::TokenStream();
    phase_timings::Scope timed(phase_timings::Generate);
    if (kind == internals::DeriveKind::Serialize) return ser::expand_derive_serialize(item);
    return de::expand_derive_deserialize(item);
  });
}

syntax::TokenStream derive_serialize(syntax::TokenStream input) {
  return render(expand_derive(internals::DeriveKind::Serialize, std::move(input)));
}

syntax::TokenStream derive_deserialize(syntax::TokenStream input) {
  return render(expand_derive(internals::DeriveKind::Deserialize, std::move(input)));
}
