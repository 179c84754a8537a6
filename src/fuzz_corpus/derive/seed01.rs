#[kavro(rename_all = "camelCase", deny_unknown_fields)]
pub struct Point<'a, T: Clone> { x_pos: i32, #[kavro(default, rename = "y")] y_pos: Option<T>, #[kavro(borrow)] name: &'a str, #[kavro(skip_serializing_if = "Vec::is_empty")] tags: Vec<String> }
