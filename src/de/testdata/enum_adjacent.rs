#[kavro(tag = "t", content = "c")] enum E { A, B(u8), C { x: u8 } }
