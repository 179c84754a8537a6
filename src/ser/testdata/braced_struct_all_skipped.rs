struct E { #[kavro(skip_serializing)] a: u8 }
