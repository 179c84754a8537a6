#[kavro(untagged, expecting = "a shape", bound = "T: Tr")]
enum E<T> { A(#[kavro(deserialize_with = "f", serialize_with = "g")] T), B { #[kavro(flatten)] rest: Map<String, T> }, #[kavro(skip)] C }
