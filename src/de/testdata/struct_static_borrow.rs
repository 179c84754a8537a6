struct S { s: &'static str }
