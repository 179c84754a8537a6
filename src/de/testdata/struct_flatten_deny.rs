#[kavro(deny_unknown_fields)] struct S { #[kavro(flatten)] rest: M }
