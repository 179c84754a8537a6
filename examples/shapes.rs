// Items in the shapes the derives handle: kavro-expand prints what each
// derive makes of them.

#[derive(Serialize, Deserialize)]
#[kavro(rename_all = "camelCase")]
pub struct Point {
    pub x_pos: i32,
    #[kavro(default)]
    pub y_pos: i32,
}

#[derive(Serialize)]
pub struct Meters(pub f64);

#[derive(Deserialize)]
pub struct Marker;

#[derive(Serialize, Deserialize)]
#[kavro(tag = "type")]
pub enum Shape {
    Circle { radius: f64 },
    Square { side: f64 },
}
