#[kavro(transparent, default)]
struct W { a: u8, #[kavro(skip_deserializing)] b: String, #[kavro(skip_deserializing, default = "one")] c: u8 }
