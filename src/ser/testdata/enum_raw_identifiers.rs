// Run-time texts name identifiers as written, `r#` included; names drop it.
#[kavro(tag = "t")] enum r#E { #[kavro(skip_serializing)] r#type(u8), r#loop(u8) }
