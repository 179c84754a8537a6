#[kavro(from = "Raw", into = "Raw", remote = "Other", default = "make", field_identifier, variant_identifier)]
struct R { #[kavro(getter = "Other::x", skip_deserializing)] x: [u8; 4], r#type: (u8, Cow<'static, str>), f: fn(u8) -> u8, d: dyn Fn() }
