#[derive(Serialize)]
#[kavro(rename_all = "camelCase", bound = "T: ::core::fmt::Debug")]
pub struct S<'de, T: Clone> where T: 'static {
    #[kavro(default)]
    pub field: Vec<Option<(u8, [i32; 4])>>,
    r#type: &'de str,
}
