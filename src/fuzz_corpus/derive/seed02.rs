#[kavro(tag = "type", content = "data")]
enum Shape { Circle { r: f64 }, #[kavro(rename = "sq", alias = "square")] Square(f64), Unit, #[kavro(other)] Other }
