// Run-time texts name identifiers as written, `r#` included; names drop it.
#[kavro(untagged)] enum r#E { r#type, r#loop(u8) }
