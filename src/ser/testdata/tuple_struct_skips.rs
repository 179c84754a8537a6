struct T(u8, #[kavro(skip_serializing)] u8, #[kavro(skip_serializing_if = "p")] u8);
