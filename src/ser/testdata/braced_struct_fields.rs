#[kavro(rename = "s")]
struct S<'b, T: Clone = u8> {
    a: u8,
    #[kavro(skip_serializing_if = "p", serialize_with = "f")]
    x: &'b T,
    t: T,
}
