struct N<T>(#[kavro(skip_serializing)] T);
