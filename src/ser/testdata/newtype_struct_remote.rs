#[kavro(remote = "a::N")] struct NDef(#[kavro(skip_serializing)] u8);
