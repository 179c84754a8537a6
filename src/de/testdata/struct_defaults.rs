#[kavro(default = "make")]
struct S {
    a: u8,
    #[kavro(default)]
    b: u8,
    #[kavro(default = "zero")]
    c: u8,
}
