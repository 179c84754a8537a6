struct S { len: usize, data: [u8] }
