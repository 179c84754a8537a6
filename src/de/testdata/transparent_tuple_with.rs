#[kavro(transparent)] struct W(#[kavro(deserialize_with = "f")] Inner);
