//! The echoed copies match their originals: sizes (which fold in every
//! literal value), fields by name (raw identifiers included) and
//! discriminants. `CrossCrate` is made by a macro of another crate, so its
//! `$crate` must come back resolving to that crate.

use core::mem::size_of;
// Not a glob: `Inner` must not be nameable here, so that only a faithful
// `$crate` (naming echo_rig) resolves in the echoed `CrossCrate`.
use echo_rig::{
    echo_through_macro, private_sizes, r#asyncEcho, Discriminants, DiscriminantsEcho, Literals,
    LiteralsEcho, PublicEcho, Shapes, ShapesEcho,
};

echo_through_macro!(CrossCrate, u64, echo_rig::Inner, 5);

#[test]
fn literal_values_survive() {
    assert_eq!(size_of::<Literals>(), size_of::<LiteralsEcho>());
    assert_eq!(
        size_of::<Shapes<'static, 'static, str>>(),
        size_of::<ShapesEcho<'static, 'static, str>>()
    );
}

#[test]
fn fields_and_raw_identifiers_survive() {
    let value = 7u8;
    let shapes = ShapesEcho::<u8> {
        r#type: &&value,
        r#match: core::marker::PhantomData,
        joint: vec![vec![1]],
        spaced: vec![],
        shifted: [0; 4],
        compared: [0; 2],
    };
    assert_eq!(**shapes.r#type, 7);
    assert_eq!(r#asyncEcho(3).0, 3);
}

#[test]
fn discriminants_survive() {
    assert_eq!(DiscriminantsEcho::A as u16, Discriminants::A as u16);
    assert_eq!(DiscriminantsEcho::B as u16, 32);
    assert_eq!(DiscriminantsEcho::C as u16, Discriminants::C as u16);
}

#[test]
fn macro_fragments_and_crate_paths_survive() {
    let (original, copy) = private_sizes();
    assert_eq!(original, copy);
    let public = PublicEcho {
        ty: Some("x"),
        path: 9,
        inner: echo_rig::Inner(1),
        array: [0; 2],
    };
    assert_eq!(public.path, 9);
    let cross = CrossCrateEcho {
        ty: 1,
        path: echo_rig::Inner(2),
        inner: echo_rig::Inner(3),
        array: [0; 5],
    };
    assert_eq!(cross.array.len() + cross.inner.0 as usize, 8);
}
