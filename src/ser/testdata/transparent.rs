#[kavro(transparent)] struct W(Inner);
