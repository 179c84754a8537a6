enum E { A, #[kavro(untagged)] B(u8) }
