#[kavro(from = "Raw")] struct C(u8);
