#[kavro(tag = "kind")] struct S { a: u8 }
