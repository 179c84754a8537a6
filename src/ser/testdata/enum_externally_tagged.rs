enum E {
    A,
    B(u8),
    C(u8, #[kavro(skip_serializing)] u8, #[kavro(skip_serializing_if = "p")] u8),
    D { x: u8, #[kavro(serialize_with = "f")] y: u8 },
    #[kavro(skip_serializing)]
    S(u8),
    #[kavro(skip_serializing)]
    T {},
    #[kavro(skip)]
    U,
    #[kavro(rename = "n")]
    N(#[kavro(skip_serializing)] u8),
    #[kavro(serialize_with = "g")]
    W(u8, u8),
    #[kavro(untagged)]
    X(u8),
}
