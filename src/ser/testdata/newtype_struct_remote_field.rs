#[kavro(remote = "a::N")] struct NDef(u8);
