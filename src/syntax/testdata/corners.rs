// Corners of the derive-input grammar, one item per corner, for the
// through-compiler tests: each item carries `#[derive(ParseOnly)]`, the
// derive under test (imported below). Everything here is stable Rust
// (edition 2021) and compiles once the derive line is removed. The parser's
// own tests read this file too (syntax/roundtrip_test.cpp): every item with
// an attribute, also inside `mod`, must parse and print back as written.
//
// Corners the stable compiler rejects after expansion, or only accepts on
// nightly, are covered by the C++ round-trip table instead: `~const Tr`,
// `const Tr`, `[const] Tr`, `async Fn()`, `!Tr`, `Tr<N = 3>`, `use<'a, T>`,
// `impl Trait` in field types, `Foo<{ N + 1 }>` over a generic `N`.
//
// The macro `through_fragments!` at the end passes pieces of items as
// `$t:ty`, `$e:expr`, `$p:path`, `$v:vis`, `$l:lifetime` and `$m:meta`
// fragments, so the same corners arrive inside invisible groups.
//
// tests/parse_corners includes this file at the root of its crate, where it
// compares each reprinted copy with its original.

use std::marker::PhantomData;

// The derive under test.
pub use kavro_rig_derives::Reprint as ParseOnly;

pub trait Tr {
    type X<U>;
    type Y;
    const N: usize;
}
pub trait Lend {
    type Item<'a>
    where
        Self: 'a;
}
pub struct Foo<const N: i32>;
pub struct Bar<const N: usize>;
pub struct Chr<const C: char, const B: bool>;
impl Tr for u8 {
    type X<U> = U;
    type Y = u8;
    const N: usize = 1;
}
macro_rules! ty_mac {
    ($t:ty) => { $t };
}
mod a {
    pub mod b {
        pub struct Unit;
    }
}

#[derive(ParseOnly)]
pub struct ForOnPredicate<F>
where
    for<'a> F: Fn(&'a u8) -> &'a u8,
{
    f: F,
}

#[derive(ParseOnly)]
pub struct ForOnBound<F: for<'a> Fn(&'a u8) -> &'a u8> {
    f: F,
}

#[derive(ParseOnly)]
pub struct MaybeSized<'a, T: ?Sized + 'a> {
    t: &'a T,
}

#[derive(ParseOnly)]
pub struct ParenthesisedBound<T: (Clone) + Send>
where
    T: (Copy),
{
    t: T,
}

#[derive(ParseOnly)]
pub struct AssociatedTypeBound<T: Iterator<Item: Clone + Send>> {
    t: T,
}

#[derive(ParseOnly)]
pub struct GenericBinding<T: for<'a> Lend<Item<'a> = &'a u8>> {
    t: T,
}

#[derive(ParseOnly)]
pub struct ConstDefaults<const A: usize = 3, const B: usize = { 1 + 2 }, const C: i32 = -1>;

#[derive(ParseOnly)]
pub struct ConstArguments<const N: usize> {
    a: Foo<3>,
    b: Bar<{ 1 + 1 }>,
    c: Foo<-1>,
    d: Chr<'x', true>,
    e: Bar<N>,
}

#[derive(ParseOnly)]
pub struct DynFor<'a> {
    f: Box<dyn for<'b> Fn(&'b u8) -> &'b u8 + 'a>,
    g: &'a (dyn Fn() + Send),
}

#[derive(ParseOnly)]
pub struct BareFunctions {
    f: unsafe extern "C" fn(#[cfg(all())] a: u8, _: u16, ...),
    g: for<'a> fn(&'a u8) -> &'a u8,
    h: extern "C" fn(u8, ...) -> !,
    i: fn(u8,),
}

#[derive(ParseOnly)]
pub struct TypeMacros {
    a: ty_mac!(u8),
    b: ty_mac![Vec<u8>],
    c: ty_mac! { u16 },
}

#[derive(ParseOnly)]
pub struct QualifiedSelf<T: Tr> {
    a: <T as Tr>::X<u8>,
    b: <T as self::Tr>::Y,
    c: [u8; <u8 as Tr>::N],
    d: PhantomData<<T>::Y>,
}

#[derive(ParseOnly)]
pub struct r#Raw<r#T> {
    r#type: r#T,
    r#match: u8,
}

#[derive(ParseOnly)]
pub enum r#RawEnum {
    r#A,
    r#fn(u8),
}

mod restricted {
    pub mod inner {
        use crate::ParseOnly;

        #[derive(ParseOnly)]
        pub(in crate::restricted) struct InPath {
            pub(crate) a: u8,
            pub(self) b: u8,
            pub(super) c: u8,
            pub d: u8,
        }
    }
}

#[derive(ParseOnly)]
pub struct PubBeforeTuple(pub (u8, u16), pub(crate) u8);

#[derive(ParseOnly)]
pub struct WhereBeforeBrace<T>
where
    T: Clone,
{
    t: T,
}

#[derive(ParseOnly)]
pub struct WhereAfterTuple<T>(T)
where
    T: Clone;

#[derive(ParseOnly)]
pub struct WhereOnUnit
where
    u8: Clone;

#[derive(ParseOnly)]
pub enum WhereOnEnum<T>
where
    T: Copy,
{
    A(T),
}

#[derive(ParseOnly)]
pub struct TrailingCommas<'a, T: Clone + Send +,>
where
    T: Clone,
    'a: 'a,
{
    a: &'a T,
    b: std::collections::HashMap<u8, u8,>,
    c: (u8,),
    d: Box<dyn Fn(u8,) -> u8>,
}

#[derive(ParseOnly)]
pub enum TrailingCommasInEnum {
    A(u8,),
    B { x: u8, },
    C,
}

#[derive(ParseOnly)]
pub struct AttributesOnParameters<#[cfg(all())] 'a, #[cfg(all())] T: 'a, #[cfg(all())] const N: usize> {
    t: &'a [T; N],
}

#[derive(ParseOnly)]
#[repr(usize)]
pub enum Discriminants {
    A = core::mem::size_of::<(u8, u16)>(),
    B = 1 << 4 | 3,
    C = { 3 * 7 },
    D = u8::MAX as usize + 1,
}

#[derive(ParseOnly)]
pub struct ExpressionLengths<const N: usize> {
    a: [u8; core::mem::size_of::<u64>() * 2],
    b: [u8; ((1 + 2) * 3 - -1i32) as usize],
    c: [u8; !0usize >> 60],
    d: [u8; { let x = 1; x }],
    e: [u8; if 2 > 1 { 1 } else { 2 }],
    f: [u8; match 3 { 3 => 1, _ => 2 }],
    g: [u8; [1, 2][0] + [0u8; 2].len()],
    h: [u8; N],
}

#[derive(ParseOnly)]
pub struct Types<'a, T> {
    a: *const u8,
    b: *mut *const u8,
    c: &'a mut [u8],
    d: &'a &'a T,
    e: (),
    f: (u8, (u16,)),
    g: [[u8; 2]; 3],
    h: fn() -> !,
    i: Vec<Vec<u8>>,
    j: Box<dyn Iterator<Item = Box<dyn Fn(u8) -> u8>> + 'a>,
    k: Self_,
    l: crate::a::b::Unit,
    m: ::std::vec::Vec<u8>,
    n: Vec::<u8>,
}
pub struct Self_;

#[derive(ParseOnly)]
pub enum Variants<'a> {
    A,
    B(u8, &'a str),
    C { x: u8, y: Vec<u8> },
    D(),
    E {},
}

#[derive(ParseOnly)]
#[doc = "documented"]
#[allow(unused, dead_code)]
#[cfg_attr(all(), allow(unused))]
pub struct Attributes {
    #[doc = "field"]
    a: u8,
}

// Pieces of items as macro fragments: they reach the derive inside
// invisible groups (an empty `$v:vis` as an empty one).
macro_rules! through_fragments {
    ($v:vis, $pv:vis, $t:ty, $e:expr, $p:path, $l:lifetime, $m:meta) => {
        #[derive(ParseOnly)]
        #[$m]
        $v struct Fragments<$l, T: $p> {
            $pv a: $t,
            b: [u8; $e],
            c: &$l T,
            d: Vec<$t>,
        }

        #[derive(ParseOnly)]
        $v enum FragmentEnum {
            A = $e,
            B = $e + 1,
        }

        #[derive(ParseOnly)]
        $v struct FragmentTuple($pv $t, $pv (u8, u16));
    };
}
through_fragments!(, pub, Vec<u8>, 1 + 2, Clone, 'a, doc = "m");
