#[kavro(rename = "e")]
enum E {
    A,
    B(u8),
    #[kavro(skip_deserializing)]
    Skipped,
    #[kavro(rename = "b", alias = "a")]
    C(u8, u16),
    D { x: u8 },
}
