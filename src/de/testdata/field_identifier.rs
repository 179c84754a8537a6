#[kavro(field_identifier, rename_all = "lowercase")] enum F { A, #[kavro(alias = "bb")] B }
