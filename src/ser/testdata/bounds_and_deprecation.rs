#[deprecated]
#[kavro(bound = "T: MyTrait")]
struct B<T> { t: T }
