#[kavro(transparent)] struct W<T> { inner: Inner, marker: PhantomData<T> }
