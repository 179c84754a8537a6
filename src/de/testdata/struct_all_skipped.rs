struct S { #[kavro(skip_deserializing)] a: u8 }
