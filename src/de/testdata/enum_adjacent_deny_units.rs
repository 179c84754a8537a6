#[kavro(tag = "t", content = "c", deny_unknown_fields, rename = "e")] enum E<T> { A, B, X(T) }
