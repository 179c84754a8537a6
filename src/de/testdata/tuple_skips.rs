struct S(u8, #[kavro(skip_deserializing)] u16, u32);
