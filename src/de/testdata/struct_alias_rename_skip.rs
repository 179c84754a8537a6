#[kavro(rename = "s")]
struct S {
    a: u8,
    #[kavro(skip_deserializing)]
    m: u8,
    #[kavro(rename = "bee", alias = "x")]
    b: u8,
}
