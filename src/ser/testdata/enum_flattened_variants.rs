enum E<T> {
    V { a: u8, #[kavro(flatten)] rest: T },
    #[kavro(untagged)]
    U { #[kavro(flatten, skip_serializing)] rest: T },
}
