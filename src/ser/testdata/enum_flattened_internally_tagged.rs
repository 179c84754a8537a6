#[kavro(tag = "t")]
enum E { V { #[kavro(flatten, skip_serializing)] rest: M } }
