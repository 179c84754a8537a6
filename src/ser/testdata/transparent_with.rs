#[kavro(transparent)] struct W { #[kavro(serialize_with = "f")] inner: Inner }
