struct F { a: u8, #[kavro(flatten, skip_serializing)] rest: M }
