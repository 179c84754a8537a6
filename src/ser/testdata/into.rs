#[kavro(into = "Wire")] struct C(u8);
