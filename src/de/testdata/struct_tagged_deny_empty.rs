#[kavro(tag = "kind", deny_unknown_fields)] struct Tagged {}
