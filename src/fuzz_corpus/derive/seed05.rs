#[kavro(transparent, crate = "::kavro")]
struct W<T: ?Sized + Send>(#[kavro(bound(serialize = "T: S", deserialize = "T: D<'de>"))] Box<T>, #[kavro(skip)] PhantomData<T>);
