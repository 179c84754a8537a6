//! The reprinted items are the same types as their originals, field for field.

use std::mem::size_of;

use parse_corners::*;

#[test]
fn reprinted_items_keep_their_shape() {
    assert_eq!(size_of::<Types<'static, u32>>(), size_of::<TypesReprinted<'static, u32>>());
    assert_eq!(size_of::<Variants<'static>>(), size_of::<VariantsReprinted<'static>>());
    assert_eq!(Discriminants::B as isize, DiscriminantsReprinted::B as isize);
    assert_eq!(size_of::<PubBeforeTuple>(), size_of::<PubBeforeTupleReprinted>());
    let _unit: WhereOnUnitReprinted = WhereOnUnitReprinted;
}
