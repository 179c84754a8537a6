#[kavro(default)] struct S<T> { t: T }
