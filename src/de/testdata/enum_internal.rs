#[kavro(tag = "type")]
enum E {
    #[kavro(rename = "a")]
    A,
    B { x: u8 },
    C(Inner),
    D(#[kavro(skip_deserializing)] u8),
    #[kavro(deserialize_with = "f")]
    V { a: A, b: B },
}
