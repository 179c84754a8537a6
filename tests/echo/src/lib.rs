//! Items that the test-only `Echo` derive sends through the bridge and the
//! engine and back. Each comes back as a copy named `<Name>Echo`; the copy
//! must compile, and tests/echo.rs checks that it matches the original.
//! Every item gathers token shapes the bridge must carry faithfully; the
//! originals exist only to be echoed, hence the allowance for dead code.

#![allow(dead_code)]

pub use kavro_rig_derives::Echo;

/// Reached through `$crate` from the macro below.
pub struct Inner(pub u8);

/// Lifetimes (a joint `'` and an identifier), raw identifiers, `>>` as one
/// joint pair against `> >` as two, `< -` that must not become `<-`, and a doc comment with "quotes", a \
/// backslash, an `é` and a combining mark (e\u{301}: "é").
#[derive(Echo)]
pub struct Shapes<'a, 'b: 'a, T: 'a + ?Sized> {
    /// A field doc comment.
    pub r#type: &'a &'b T,
    pub r#match: core::marker::PhantomData<fn(&'a ()) -> &'b ()>,
    pub joint: Vec<Vec<u8>>,
    pub spaced: Vec<Vec<u8>>,
    pub shifted: [u8; 64 >> 3 >> 1],
    pub compared:
        [u8; (1 > 0) as usize + (2 >= 1) as usize + (0 < -1) as usize + (1 == 2) as usize],
}

/// Every literal kind with suffixes, combined into an array length so that
/// the copy has the same size only if every value came back unchanged.
#[derive(Echo)]
pub struct Literals {
    pub all: [u8; {
        let _text = (
            "s\"\\\n",
            r#"raw "s""#,
            b"bytes\xff",
            br"raw\bytes",
            c"cstr",
            cr"raw\c",
        );
        let chars =
            'c' as usize + '\'' as usize + '\u{301}' as usize + b'b' as usize + b'\'' as usize;
        let ints =
            1u8 as usize + 0x10_usize + 0o7u16 as usize + 0b1_0i32 as usize + 1_000u64 as usize + 7;
        let floats = (1.5f32 + 2.5e1f64 as f32 + 1e0 + 3.) as usize;
        let lengths = "é\u{301}".len() + r#"x"#.len() + b"\xff\x00".len() + c"ab".to_bytes().len();
        (chars + ints + floats + lengths) % 251
    }],
}

/// An enum with discriminants, and a raw identifier as the item's name.
#[derive(Echo)]
#[repr(u16)]
pub enum Discriminants {
    A = 0x1F_u16,
    B = 0b10 << 4,
    #[doc = r"raw doc"]
    C,
}

#[derive(Echo)]
#[allow(non_camel_case_types)]
pub struct r#async(pub u8);

/// Passes `$v:vis` (empty in some uses: an empty none-delimited group),
/// `$t:ty`, `$p:path` and `$e:expr` (each wrapped in a none-delimited
/// group) and `$crate` (an identifier) into the derived item.
#[macro_export]
macro_rules! echo_through_macro {
    ($v:vis $name:ident, $t:ty, $p:path, $e:expr) => {
        #[derive($crate::Echo)]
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

/// The private original and its copy, which only this crate can name.
pub fn private_sizes() -> (usize, usize) {
    (
        core::mem::size_of::<Private>(),
        core::mem::size_of::<PrivateEcho>(),
    )
}
