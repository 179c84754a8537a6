//! Structs of thousands of fields compile, and write every field with the
//! whole count as their length.

use kavro_derive::Serialize;
use kavro_test::Token as T;
use kavro_test::assert_ser_tokens;

include!(concat!(env!("OUT_DIR"), "/wide.rs"));

#[test]
fn wide_structs_give_their_whole_length() {
    let mut braced = vec![T::Struct { name: "WideBraced", len: WIDE_FIELDS }];
    for i in 0..WIDE_FIELDS {
        braced.push(T::Str(Box::leak(format!("f{i}").into_boxed_str())));
        braced.push(T::U8(0));
    }
    braced.push(T::StructEnd);
    assert_ser_tokens(&WideBraced::default(), &braced);

    let mut tuple = vec![T::TupleStruct { name: "WideTuple", len: WIDE_FIELDS }];
    tuple.extend(std::iter::repeat(T::U8(0)).take(WIDE_FIELDS));
    tuple.push(T::TupleStructEnd);
    assert_ser_tokens(&WideTuple::default(), &tuple);
}
