struct S<T> { #[kavro(deserialize_with = "f")] a: T }
