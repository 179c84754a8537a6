#[kavro(deny_unknown_fields)] struct S { a: u8 }
