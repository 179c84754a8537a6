#[kavro(tag = "t")] enum E { #[kavro(skip_deserializing)] A }
