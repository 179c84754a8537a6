enum E<T> {
    #[kavro(deserialize_with = "f")]
    A,
    B(#[kavro(deserialize_with = "g")] T),
    C(#[kavro(skip_deserializing)] u8),
    #[kavro(other)]
    Other,
}
