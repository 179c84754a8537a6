#[deprecated]
#[kavro(bound = "T: MyTrait", crate = "::my::path")]
struct B<T, U> { #[kavro(bound(deserialize = "U: Tr"))] u: U, t: T }
