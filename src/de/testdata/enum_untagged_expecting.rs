#[kavro(untagged, expecting = "something")] enum E { #[kavro(skip_deserializing)] A }
