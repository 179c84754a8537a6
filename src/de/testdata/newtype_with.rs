struct S(#[kavro(deserialize_with = "f")] u8);
