#[repr(C, packed)] struct P { a: u8 }
