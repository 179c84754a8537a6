#[kavro(crate = "::my::path")]
struct B<T, U> { #[kavro(bound = "T: Tr")] t: T, u: U::Output }
