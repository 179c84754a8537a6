//! The reprinted copies hold what their originals hold. Their fields and
//! variants, by name and of exactly the same types, for every choice of the
//! generic parameters (each listed with the bounds its item needs), are
//! checked where the crate builds; the tests below check what types cannot
//! show, discriminant values and the defaults of const parameters. `InPath`
//! is visible only inside its own module and is left to the parser's own
//! round trip.

use crate::*;
use same_types::{assert_same_fields, assert_same_variants};

assert_same_fields!(
    [F: for<'a> Fn(&'a u8) -> &'a u8] ForOnPredicate<F> => ForOnPredicateReprinted<F> { f }
);
assert_same_fields!([F: for<'a> Fn(&'a u8) -> &'a u8] ForOnBound<F> => ForOnBoundReprinted<F> { f });
assert_same_fields!(['a, T: ?Sized + 'a] MaybeSized<'a, T> => MaybeSizedReprinted<'a, T> { t });
assert_same_fields!(
    [T: Clone + Send + Copy] ParenthesisedBound<T> => ParenthesisedBoundReprinted<T> { t }
);
assert_same_fields!(
    [T: Iterator<Item: Clone + Send>] AssociatedTypeBound<T> => AssociatedTypeBoundReprinted<T> { t }
);
// `'static`: the signature of the check cannot otherwise show that `T`
// outlives every `'a` the bound's where clause asks for.
assert_same_fields!(
    [T: for<'a> Lend<Item<'a> = &'a u8> + 'static] GenericBinding<T> => GenericBindingReprinted<T> { t }
);
assert_same_fields!([] ConstDefaults => ConstDefaultsReprinted {});
assert_same_fields!(
    [const N: usize] ConstArguments<N> => ConstArgumentsReprinted<N> { a, b, c, d, e }
);
assert_same_fields!(['a] DynFor<'a> => DynForReprinted<'a> { f, g });
assert_same_fields!([] BareFunctions => BareFunctionsReprinted { f, g, h, i });
assert_same_fields!([] TypeMacros => TypeMacrosReprinted { a, b, c });
assert_same_fields!([T: Tr] QualifiedSelf<T> => QualifiedSelfReprinted<T> { a, b, c, d });
assert_same_fields!([T] r#Raw<T> => r#RawReprinted<T> { r#type, r#match });
assert_same_variants!([] r#RawEnum => r#RawEnumReprinted { r#A, r#fn(a) });
assert_same_fields!([] PubBeforeTuple => PubBeforeTupleReprinted { 0, 1 });
assert_same_fields!([T: Clone] WhereBeforeBrace<T> => WhereBeforeBraceReprinted<T> { t });
assert_same_fields!([T: Clone] WhereAfterTuple<T> => WhereAfterTupleReprinted<T> { 0 });
assert_same_fields!([] WhereOnUnit => WhereOnUnitReprinted {});
assert_same_variants!([T: Copy] WhereOnEnum<T> => WhereOnEnumReprinted<T> { A(a) });
assert_same_fields!(
    ['a, T: Clone + Send] TrailingCommas<'a, T> => TrailingCommasReprinted<'a, T> { a, b, c, d }
);
assert_same_variants!([] TrailingCommasInEnum => TrailingCommasInEnumReprinted { A(a), B { x }, C });
assert_same_fields!(
    ['a, T: 'a, const N: usize] AttributesOnParameters<'a, T, N> => AttributesOnParametersReprinted<'a, T, N> { t }
);
assert_same_variants!([] Discriminants => DiscriminantsReprinted { A, B, C, D });
assert_same_fields!(
    [const N: usize] ExpressionLengths<N> => ExpressionLengthsReprinted<N> { a, b, c, d, e, f, g, h }
);
assert_same_fields!(
    ['a, T] Types<'a, T> => TypesReprinted<'a, T> { a, b, c, d, e, f, g, h, i, j, k, l, m, n }
);
assert_same_variants!(
    ['a] Variants<'a> => VariantsReprinted<'a> { A, B(a, b), C { x, y }, D(), E {} }
);
assert_same_fields!([] Attributes => AttributesReprinted { a });
assert_same_fields!(['a, T: Clone] Fragments<'a, T> => FragmentsReprinted<'a, T> { a, b, c, d });
assert_same_variants!([] FragmentEnum => FragmentEnumReprinted { A, B });
assert_same_fields!([] FragmentTuple => FragmentTupleReprinted { 0, 1 });

#[cfg(test)]
mod tests {
    use crate::*;

    #[test]
    fn discriminants_survive() {
        let cases = [
            (
                Discriminants::A as isize,
                DiscriminantsReprinted::A as isize,
            ),
            (
                Discriminants::B as isize,
                DiscriminantsReprinted::B as isize,
            ),
            (
                Discriminants::C as isize,
                DiscriminantsReprinted::C as isize,
            ),
            (
                Discriminants::D as isize,
                DiscriminantsReprinted::D as isize,
            ),
            (FragmentEnum::A as isize, FragmentEnumReprinted::A as isize),
            (FragmentEnum::B as isize, FragmentEnumReprinted::B as isize),
        ];
        for (index, (original, copy)) in cases.into_iter().enumerate() {
            assert_eq!(copy, original, "case {index}");
        }
    }

    #[test]
    fn const_parameter_defaults_survive() {
        fn original<const A: usize, const B: usize, const C: i32>(
            _: ConstDefaults<A, B, C>,
        ) -> (usize, usize, i32) {
            (A, B, C)
        }
        fn copy<const A: usize, const B: usize, const C: i32>(
            _: ConstDefaultsReprinted<A, B, C>,
        ) -> (usize, usize, i32) {
            (A, B, C)
        }
        // Written without arguments, each type takes its own defaults.
        let defaults: ConstDefaults = ConstDefaults;
        let copied: ConstDefaultsReprinted = ConstDefaultsReprinted;
        assert_eq!(copy(copied), original(defaults));
    }
}
