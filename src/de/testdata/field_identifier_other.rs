#[kavro(field_identifier)] enum F { A, B, #[kavro(other)] Other }
