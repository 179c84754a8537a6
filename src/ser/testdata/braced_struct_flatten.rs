struct F { a: u8, #[kavro(flatten)] rest: M, #[kavro(skip_serializing_if = "p")] b: u8 }
