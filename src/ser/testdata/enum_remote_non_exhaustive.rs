#[non_exhaustive]
#[kavro(remote = "other::Shape")]
enum ShapeDef { Dot, Line(i32) }
