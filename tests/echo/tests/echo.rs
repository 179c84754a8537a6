//! The echoed copies hold what their originals hold: the same fields by
//! name, of exactly the same types (the `assert_same_fields!` lines,
//! which compile only then), in the same order and printing alike; the same
//! variants with the same discriminants; and every literal value, folded
//! into the type of `Literals::all`. `CrossCrate` is made by a macro of
//! another crate, so its `$crate` must come back resolving to that crate.

use core::marker::PhantomData;
use same_types::assert_same_fields;
// Not a glob: `Inner` must not be nameable here, so that only a faithful
// `$crate` (naming echo_rig) resolves in the echoed `CrossCrate`.
use echo_rig::{
    assert_echoes, assert_private_echoes, echo_through_macro, r#async, r#asyncEcho, Discriminants,
    DiscriminantsEcho, Fingerprint, Literals, LiteralsEcho, Public, PublicEcho, Shapes, ShapesEcho,
};

echo_through_macro!(CrossCrate, u64, echo_rig::Inner, 5);

#[test]
fn literal_values_survive() {
    // Each type names its own fingerprint, which the assignment cannot
    // change, so that a difference shows as two printed values.
    let original = format!("{:?}", Literals { all: Fingerprint });
    let copy = format!("{:?}", LiteralsEcho { all: Fingerprint });
    assert_eq!(copy, original.replacen("Literals", "LiteralsEcho", 1));
}

assert_same_fields!(
    ['a, 'b: 'a, T: 'a + ?Sized] Shapes<'a, 'b, T> => ShapesEcho<'a, 'b, T> {
        r#type, r#match, joint, spaced, shifted, compared
    }
);
assert_same_fields!([] r#async => r#asyncEcho { 0 });
assert_same_fields!([] Public => PublicEcho { ty, path, inner, array });
assert_same_fields!([] CrossCrate => CrossCrateEcho { ty, path, inner, array });

#[test]
fn fields_survive_by_name_and_order() {
    let value = 7u8;
    assert_echoes!(
        Shapes::<u8> {
            r#type: &&value,
            r#match: PhantomData,
            joint: vec![vec![1]],
            spaced: vec![vec![2], vec![3]],
            shifted: [4; 4],
            compared: [5; 2],
        },
        Shapes => ShapesEcho { r#type, r#match, joint, spaced, shifted, compared }
    );
    assert_echoes!(r#async(3), r#async => r#asyncEcho { 0: field });
}

#[test]
fn discriminants_survive() {
    // Exhaustive: the copy has no variant the original lacks.
    fn original_of(copy: DiscriminantsEcho) -> Discriminants {
        match copy {
            DiscriminantsEcho::A => Discriminants::A,
            DiscriminantsEcho::B => Discriminants::B,
            DiscriminantsEcho::C => Discriminants::C,
        }
    }
    for copy in [
        DiscriminantsEcho::A,
        DiscriminantsEcho::B,
        DiscriminantsEcho::C,
    ] {
        assert_eq!(copy as u16, original_of(copy) as u16, "{copy:?}");
    }
}

#[test]
fn macro_fragments_and_crate_paths_survive() {
    assert_private_echoes();
    assert_echoes!(
        Public {
            ty: Some("x"),
            path: 9,
            inner: echo_rig::Inner(1),
            array: [0; 2],
        },
        Public => PublicEcho { ty, path, inner, array }
    );
    assert_echoes!(
        CrossCrate {
            ty: 1,
            path: echo_rig::Inner(2),
            inner: echo_rig::Inner(3),
            array: [4; 5],
        },
        CrossCrate => CrossCrateEcho { ty, path, inner, array }
    );
}
