#[kavro(expecting = "a pair", default)] struct S(u8, #[kavro(default)] u8);
