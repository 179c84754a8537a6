struct S(u8, #[kavro(deserialize_with = "f")] u8);
