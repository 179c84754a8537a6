#[kavro(tag = "t")]
#[repr(u8)]
enum V { #[kavro(rename_all = "UPPERCASE")] A { first_name: u8 } = 1, #[kavro(skip_deserializing)] B, C(#[kavro(with = "m")] u16) }
