#[kavro(variant_identifier, expecting = "a color")] enum C { Red, Green }
