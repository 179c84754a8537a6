#[kavro(field_identifier)] enum F {}
