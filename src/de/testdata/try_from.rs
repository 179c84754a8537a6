#[kavro(try_from = "Raw")] struct C(u8);
