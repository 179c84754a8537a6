#[kavro(untagged)] enum E { A(u8), #[kavro(untagged)] B(u16) }
