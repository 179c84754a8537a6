struct Opt<T>(#[kavro(skip_deserializing)] T);
