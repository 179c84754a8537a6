enum E { #[kavro(untagged)] A(u8) }
