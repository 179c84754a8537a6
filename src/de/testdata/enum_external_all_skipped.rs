#[kavro(expecting = "an e")] enum E { #[kavro(skip_deserializing)] A }
