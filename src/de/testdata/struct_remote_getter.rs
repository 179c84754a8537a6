#[kavro(remote = "other::Point")]
pub struct PointDef {
    #[kavro(getter = "other::Point::x")]
    x: i32,
    y: i32,
}
