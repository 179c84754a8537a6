#[kavro(tag = "type")]
enum E {
    A,
    #[kavro(rename = "b")]
    B(Inner),
    C { x: u8 },
    D { #[kavro(skip_serializing)] y: u8 },
    #[kavro(serialize_with = "f")]
    W { a: u8 },
}
