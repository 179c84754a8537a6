struct S { a: u8, #[kavro(flatten, skip_deserializing)] rest: M }
