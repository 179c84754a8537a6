//! Items that the test-only `Echo` derive sends through the bridge and the
//! engine and back. Each comes back as a copy named `<Name>Echo`, which
//! carries the attributes after `#[derive(Echo)]` too; the copy must compile,
//! and tests/echo.rs checks that it holds what the original holds. Every item
//! gathers token shapes the bridge must carry faithfully; the originals exist
//! only to be echoed, hence the allowance for dead code.

#![allow(dead_code)]

use core::fmt;
use core::marker::PhantomData;

pub use kavro_rig_derives::Echo;

/// Reached through `$crate` from the macro below.
#[derive(Debug)]
pub struct Inner(pub u8);

/// Lifetimes (a joint `'` and an identifier), raw identifiers, `>>` as one
/// joint pair against `> >` as two, `< -` that must not become `<-`, and a doc comment with "quotes", a \
/// backslash, an `é` and a combining mark (e\u{301}: "é").
#[derive(Echo)]
#[derive(Debug)]
#[rustfmt::skip]
pub struct Shapes<'a, 'b: 'a, T: 'a + ?Sized> {
    /// A field doc comment.
    pub r#type: &'a &'b T,
    pub r#match: PhantomData<fn(&'a ()) -> &'b ()>,
    pub joint: Vec<Vec<u8>>,
    pub spaced: Vec<Vec<u8> >,
    pub shifted: [u8; 64 >> 3 >> 1],
    pub compared:
        [u8; (1 > 0) as usize + (2 >= 1) as usize + (0 < -1) as usize + (1 == 2) as usize],
}

/// A value carried in a type, so that a copy whose value changed has a
/// field of another type, and shows the value it has.
pub struct Fingerprint<const HASH: u64>;

impl<const HASH: u64> fmt::Debug for Fingerprint<HASH> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "Fingerprint({HASH:#018x})")
    }
}

/// Folds the bytes of `value`, and how many there are, into `hash` (FNV-1a)
/// during constant evaluation, so that a literal counts with its exact value
/// and the size of its type.
pub const fn fold<T: ?Sized>(hash: u64, value: &T) -> u64 {
    const PRIME: u64 = 0x100_0000_01b3;
    let size = core::mem::size_of_val(value);
    let bytes = value as *const T as *const u8;
    let mut hash = (hash ^ size as u64).wrapping_mul(PRIME);
    let mut i = 0;
    while i < size {
        // SAFETY: `i` lies inside `value`, and the literals folded here
        // (text, numbers, characters) have no padding.
        hash = (hash ^ unsafe { *bytes.add(i) } as u64).wrapping_mul(PRIME);
        i += 1;
    }
    hash
}

/// Every literal kind, with and without suffixes, folded into the type of
/// `all`.
#[derive(Echo)]
#[derive(Debug)]
pub struct Literals {
    pub all: Fingerprint<
        {
            let h = fold(0xcbf2_9ce4_8422_2325, "s\"\\\n");
            let h = fold(h, r#"raw "s""#);
            let h = fold(h, b"bytes\xff");
            let h = fold(h, br"raw\bytes");
            let h = fold(h, c"cstr");
            let h = fold(h, cr"raw\c");
            let h = fold(h, "é\u{301}");
            let h = fold(h, &'c');
            let h = fold(h, &'\'');
            let h = fold(h, &'\u{301}');
            let h = fold(h, &b'b');
            let h = fold(h, &b'\'');
            let h = fold(h, &1u8);
            let h = fold(h, &0x10_usize);
            let h = fold(h, &0o7u16);
            let h = fold(h, &0b1_0i32);
            let h = fold(h, &1_000u64);
            let h = fold(h, &7);
            let h = fold(h, &1.5f32);
            let h = fold(h, &2.5e1f64);
            let h = fold(h, &1e0);
            fold(h, &3.)
        },
    >,
}

/// An enum with discriminants.
#[derive(Echo)]
#[derive(Debug, Clone, Copy)]
#[repr(u16)]
pub enum Discriminants {
    A = 0x1F_u16,
    B = 0b10 << 4,
    #[doc = r"raw doc"]
    C,
}

/// A raw identifier as the item's name.
#[derive(Echo)]
#[derive(Debug)]
#[allow(non_camel_case_types)]
pub struct r#async(pub u8);

/// Moves the fields of `$value`, an `$original`, into a new `$copy` and
/// checks that the copy prints as the original did, under its own name: the
/// printed texts show the fields' order and values. Named fields are listed by name,
/// positional ones as `0: binding`.
#[macro_export]
macro_rules! assert_echoes {
    ($value:expr, $original:ident => $copy:ident { $($field:ident),* $(,)? }) => {
        $crate::assert_echoes!($value, $original => $copy { $($field: $field),* })
    };
    ($value:expr, $original:ident => $copy:ident { $($field:tt: $binding:ident),* $(,)? }) => {{
        let original = $value;
        let printed = format!("{original:?}");
        let $original { $($field: $binding),* } = original;
        let copy = $copy { $($field: $binding),* };
        let name = |ident: &'static str| ident.trim_start_matches("r#");
        let expected = printed.replacen(name(stringify!($original)), name(stringify!($copy)), 1);
        assert_eq!(format!("{copy:?}"), expected);
    }};
}

/// Passes `$v:vis` (empty in some uses: an empty none-delimited group),
/// `$t:ty`, `$p:path` and `$e:expr` (each wrapped in a none-delimited
/// group) and `$crate` (an identifier) into the derived item.
#[macro_export]
macro_rules! echo_through_macro {
    ($v:vis $name:ident, $t:ty, $p:path, $e:expr) => {
        #[derive($crate::Echo)]
        #[derive(Debug)]
        $v struct $name {
            pub ty: $t,
            pub path: $p,
            pub inner: $crate::Inner,
            pub array: [u8; $e],
        }
    };
}

echo_through_macro!(Private, Vec<Vec<u8>>, core::num::Wrapping<u8>, 1 + 2);
echo_through_macro!(pub Public, Option<&'static str>, ::core::primitive::u32, 4 >> 1);

same_types::assert_same_fields!([] Private => PrivateEcho { ty, path, inner, array });

/// Echoes the private item, which only this crate can name.
pub fn assert_private_echoes() {
    assert_echoes!(
        Private {
            ty: vec![vec![1]],
            path: core::num::Wrapping(2),
            inner: Inner(3),
            array: [4; 3],
        },
        Private => PrivateEcho { ty, path, inner, array }
    );
}
