#[kavro(untagged)]
enum E {
    A,
    B(u8),
    C(u8, u8),
    D { x: u8 },
    E(#[kavro(deserialize_with = "f")] T),
    F(#[kavro(skip_deserializing)] u8),
}
