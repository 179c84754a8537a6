struct S<'de> { x: u8 }
