#[kavro(untagged)]
enum U {
    A,
    B(u8),
    C(u8, u8),
    D { x: u8 },
    #[kavro(serialize_with = "f")]
    W(u8),
    E(),
}
