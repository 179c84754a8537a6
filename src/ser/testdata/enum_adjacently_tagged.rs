#[kavro(tag = "t", content = "c")]
enum E<'a, T> {
    A,
    B(u8),
    C(u8, &'a T),
    D { x: T },
    #[kavro(serialize_with = "f")]
    U,
    N(#[kavro(skip_serializing)] u8),
}
