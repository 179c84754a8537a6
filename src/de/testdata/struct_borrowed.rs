struct S<'a, 'b: 'a, T> { s: &'a str, #[kavro(borrow)] c: Cow<'b, str>, t: T }
