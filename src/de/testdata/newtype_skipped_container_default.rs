#[kavro(default)] struct S(#[kavro(skip_deserializing)] u8);
