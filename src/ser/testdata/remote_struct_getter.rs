#[kavro(remote = "other::Point")]
pub(crate) struct PointDef {
    x: i32,
    #[kavro(getter = "other::Point::y")]
    y: i32,
}
