//! Checks, at compile time, that a copy of an item the engine re-emitted
//! has what its original has: the same fields, or the same variants with
//! the same fields, each of exactly the same type, lifetimes included. A
//! difference fails the build of the crate that states the check.

#![no_std]

use core::marker::PhantomData;

/// The type of a place, as a value that no other type converts to. The
/// place is taken mutably and the type kept behind `*mut`, so that not even
/// a lifetime may differ.
pub fn type_of<T: ?Sized>(_: &mut T) -> PhantomData<*mut T> {
    PhantomData
}

/// `[generics] Original<args> => Copy<args> { field, ... }`: the two structs
/// have exactly the listed fields (named, or positional as `0`, `1`, ...),
/// each of the same type in both, for every choice of the generic
/// parameters in brackets.
#[macro_export]
macro_rules! assert_same_fields {
    ([$($generics:tt)*] $original:ident $(<$($original_args:tt),*>)? => $copy:ident $(<$($copy_args:tt),*>)?
        { $($field:tt),* $(,)? }) => {
        const _: () = {
            #[allow(dead_code)]
            fn same_fields<$($generics)*>(
                original: &mut $original $(<$($original_args),*>)?,
                copy: &mut $copy $(<$($copy_args),*>)?,
            ) {
                // Exhaustive: neither has a field left out of the list.
                let $original { $($field: _),* } = original;
                let $copy { $($field: _),* } = copy;
                // Each type is read on its own, so that no expectation lets
                // the copy's field convert to the original's type.
                $({
                    let original = $crate::type_of(&mut original.$field);
                    let copy = $crate::type_of(&mut copy.$field);
                    let _ = [original, copy];
                })*
            }
        };
    };
}

/// `[generics] Original<args> => Copy<args> { Unit, Tuple(a, b), Braced { x } }`:
/// the two enums have exactly the listed variants, each of the shape
/// written, with fields of the same types in both, for every choice of the
/// generic parameters in brackets.
#[macro_export]
macro_rules! assert_same_variants {
    ([$($generics:tt)*] $original:ident $(<$($original_args:tt),*>)? => $copy:ident $(<$($copy_args:tt),*>)?
        { $($variant:ident $(($($position:ident),*))? $({ $($named:ident),* })?),* $(,)? }) => {
        const _: () = {
            #[allow(dead_code)]
            fn same_variants<$($generics)*>(
                original: &mut $original $(<$($original_args),*>)?,
                copy: &mut $copy $(<$($copy_args),*>)?,
            ) {
                // Exhaustive: the original has no variant left out of the list.
                match original {
                    $($original::$variant { .. } => {})*
                }
                // Exhaustive too, and each variant's fields against the
                // original's, each type read on its own.
                match copy {
                    $($copy::$variant $(($($position),*))? $({ $($named),* })? => {
                        let copy = ($($($crate::type_of($position),)*)? $($($crate::type_of($named),)*)?);
                        if let $original::$variant $(($($position),*))? $({ $($named),* })? = original {
                            let original =
                                ($($($crate::type_of($position),)*)? $($($crate::type_of($named),)*)?);
                            let _ = [original, copy];
                        }
                    })*
                }
            }
        };
    };
}
