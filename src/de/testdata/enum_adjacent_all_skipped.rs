#[kavro(tag = "t", content = "c")] enum E { #[kavro(skip_deserializing)] A(u8) }
