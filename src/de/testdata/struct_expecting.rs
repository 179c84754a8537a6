#[kavro(expecting = "a thing")] struct S { a: u8 }
