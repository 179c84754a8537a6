#[kavro(deny_unknown_fields)] struct S { #[kavro(skip_deserializing)] a: u8 }
