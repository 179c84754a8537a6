macro_rules! m { ($($t:ty),* $(,)?) => { $crate::f::<$($t),*>() }; }
fn f() { let x = ((([{}])));; x?.y!(z) }