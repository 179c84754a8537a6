#[kavro(tag = "t", content = "c")] enum Light<T> { Off, Dim(#[kavro(skip_deserializing)] T) }
