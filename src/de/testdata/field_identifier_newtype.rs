#[kavro(field_identifier)] enum F { A, Other(String) }
