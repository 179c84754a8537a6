struct S { a: u8, #[kavro(flatten)] rest: M }
