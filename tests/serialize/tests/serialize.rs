//! Derived implementations make exactly the serializer calls their shape
//! and attributes ask for.

#![allow(deprecated)]

use kavro_test::Token as T;
use kavro_test::{assert_ser_tokens, assert_ser_tokens_error};
use serialize_e2e::*;

#[test]
fn structs() {
    assert_ser_tokens(&Unit, &[T::UnitStruct { name: "Unit" }]);
    assert_ser_tokens(&Newtype(7), &[T::NewtypeStruct { name: "Newtype" }, T::U8(7)]);
    assert_ser_tokens(
        &Tuple(1, 2, 3),
        &[T::TupleStruct { name: "Tuple", len: 2 }, T::U8(1), T::U16(3), T::TupleStructEnd],
    );
    assert_ser_tokens(&SkippedNewtype(Opaque), &[T::TupleStruct { name: "SkippedNewtype", len: 0 }, T::TupleStructEnd]);
    assert_ser_tokens(&Generic { value: 5u32 }, &[T::Struct { name: "Generic", len: 1 }, T::Str("value"), T::U32(5), T::StructEnd]);
    assert_ser_tokens(&Transparent(4), &[T::U8(4)]);
    assert_ser_tokens(&Converted(4), &[T::U16(40)]);
    assert_ser_tokens(&Old, &[T::UnitStruct { name: "Old" }]);
}

#[test]
fn braced_struct_attributes() {
    let value = Braced { first_field: 1, text: "t", maybe: 0, hidden: (), shown: 12 };
    assert_ser_tokens(
        &value,
        &[
            T::Struct { name: "Braced", len: 3 },
            T::Str("firstField"),
            T::U8(1),
            T::Str("second"),
            T::Str("t"),
            T::SkippedField("maybe"),
            T::Str("shown"),
            T::Str("12"),
            T::StructEnd,
        ],
    );
    let value = Braced { maybe: 9, ..value };
    assert_ser_tokens(
        &value,
        &[
            T::Struct { name: "Braced", len: 4 },
            T::Str("firstField"),
            T::U8(1),
            T::Str("second"),
            T::Str("t"),
            T::Str("maybe"),
            T::U8(9),
            T::Str("shown"),
            T::Str("12"),
            T::StructEnd,
        ],
    );
}

#[test]
fn flattened_and_tagged_structs() {
    assert_ser_tokens(
        &Flattened { a: 1, inner: Inner { z: 2 } },
        &[T::Map { len: None }, T::Str("a"), T::U8(1), T::Str("z"), T::U8(2), T::MapEnd],
    );
    assert_ser_tokens(
        &TaggedStruct { a: 1 },
        &[T::Struct { name: "TaggedStruct", len: 2 }, T::Str("kind"), T::Str("TaggedStruct"), T::Str("a"), T::U8(1), T::StructEnd],
    );
    assert_ser_tokens(
        &Packed { a: 1, b: 2 },
        &[T::Struct { name: "Packed", len: 2 }, T::Str("a"), T::U8(1), T::Str("b"), T::U16(2), T::StructEnd],
    );
}

#[test]
fn externally_tagged_enum() {
    let name = "External";
    assert_ser_tokens(&External::A, &[T::UnitVariant { name, index: 0, variant: "A" }]);
    assert_ser_tokens(&External::B(3), &[T::NewtypeVariant { name, index: 1, variant: "B" }, T::U8(3)]);
    assert_ser_tokens(
        &External::C(1, 2, 3),
        &[T::TupleVariant { name, index: 2, variant: "C", len: 2 }, T::U8(1), T::U8(3), T::TupleVariantEnd],
    );
    assert_ser_tokens(
        &External::D { x: 4 },
        &[T::StructVariant { name, index: 3, variant: "D", len: 1 }, T::Str("x"), T::U8(4), T::StructVariantEnd],
    );
    assert_ser_tokens_error(&External::E(1), &[], "the enum variant External::E cannot be serialized");
    assert_ser_tokens(&External::F(1), &[T::UnitVariant { name, index: 5, variant: "f" }]);
    assert_ser_tokens(&External::G(2, 3), &[T::NewtypeVariant { name, index: 6, variant: "G" }, T::U16(5)]);
    assert_ser_tokens(&External::H, &[T::NewtypeVariant { name, index: 7, variant: "H" }, T::Str("marker")]);
    assert_ser_tokens(&External::I(9), &[T::U8(9)]);
}

#[test]
fn internally_tagged_enum() {
    assert_ser_tokens(
        &Internal::A,
        &[T::Struct { name: "Internal", len: 1 }, T::Str("type"), T::Str("A"), T::StructEnd],
    );
    assert_ser_tokens(
        &Internal::B(Inner { z: 1 }),
        &[T::Struct { name: "Inner", len: 2 }, T::Str("type"), T::Str("B"), T::Str("z"), T::U8(1), T::StructEnd],
    );
    assert_ser_tokens(
        &Internal::C { x: 2 },
        &[T::Struct { name: "Internal", len: 2 }, T::Str("type"), T::Str("C"), T::Str("x"), T::U8(2), T::StructEnd],
    );
    assert_ser_tokens(
        &Internal::D { y: 2 },
        &[T::Struct { name: "Internal", len: 1 }, T::Str("type"), T::Str("d"), T::StructEnd],
    );
}

#[test]
fn adjacently_tagged_enum() {
    let name = "Adjacent";
    let tag = |index, variant| T::UnitVariant { name, index, variant };
    assert_ser_tokens(
        &Adjacent::<u8>::A,
        &[T::Struct { name, len: 1 }, T::Str("t"), tag(0, "A"), T::StructEnd],
    );
    assert_ser_tokens(
        &Adjacent::<u8>::B(1),
        &[T::Struct { name, len: 2 }, T::Str("t"), tag(1, "B"), T::Str("c"), T::U8(1), T::StructEnd],
    );
    assert_ser_tokens(
        &Adjacent::C(1, 2u16),
        &[
            T::Struct { name, len: 2 },
            T::Str("t"),
            tag(2, "C"),
            T::Str("c"),
            T::Tuple { len: 2 },
            T::U8(1),
            T::U16(2),
            T::TupleEnd,
            T::StructEnd,
        ],
    );
    assert_ser_tokens(
        &Adjacent::<u8>::D { x: 3 },
        &[
            T::Struct { name, len: 2 },
            T::Str("t"),
            tag(3, "D"),
            T::Str("c"),
            T::Struct { name: "D", len: 1 },
            T::Str("x"),
            T::U8(3),
            T::StructEnd,
            T::StructEnd,
        ],
    );
    assert_ser_tokens(
        &Adjacent::<u8>::E,
        &[T::Struct { name, len: 2 }, T::Str("t"), tag(4, "E"), T::Str("c"), T::Str("marker"), T::StructEnd],
    );
    assert_ser_tokens(
        &Adjacent::<u8>::F(1),
        &[T::Struct { name, len: 1 }, T::Str("t"), tag(5, "F"), T::StructEnd],
    );
}

#[test]
fn untagged_enum() {
    assert_ser_tokens(&Untagged::A, &[T::Unit]);
    assert_ser_tokens(&Untagged::B(1), &[T::U8(1)]);
    assert_ser_tokens(&Untagged::C(1, 2), &[T::Tuple { len: 2 }, T::U8(1), T::U8(2), T::TupleEnd]);
    assert_ser_tokens(
        &Untagged::D { x: 1 },
        &[T::Struct { name: "Untagged", len: 1 }, T::Str("x"), T::U8(1), T::StructEnd],
    );
}

#[test]
fn flattened_struct_variants() {
    let inner = Inner { z: 2 };
    assert_ser_tokens(
        &FlattenExternal::V { a: 1, inner },
        &[
            T::NewtypeVariant { name: "FlattenExternal", index: 0, variant: "V" },
            T::Map { len: None },
            T::Str("a"),
            T::U8(1),
            T::Str("z"),
            T::U8(2),
            T::MapEnd,
        ],
    );
    assert_ser_tokens(
        &FlattenInternal::V { a: 1, inner: Inner { z: 2 } },
        &[T::Map { len: None }, T::Str("t"), T::Str("V"), T::Str("a"), T::U8(1), T::Str("z"), T::U8(2), T::MapEnd],
    );
    assert_ser_tokens(&FlattenUntagged::V { inner: Inner { z: 2 } }, &[T::Map { len: None }, T::MapEnd]);
}

#[test]
fn remote_types_through_with() {
    let value = UsesRemote { point: other::Point::new(1, 2), shape: other::Shape::Line(3) };
    assert_ser_tokens(
        &value,
        &[
            T::Struct { name: "UsesRemote", len: 2 },
            T::Str("point"),
            T::Struct { name: "PointDef", len: 2 },
            T::Str("x"),
            T::I32(1),
            T::Str("y"),
            T::I32(2),
            T::StructEnd,
            T::Str("shape"),
            T::NewtypeVariant { name: "ShapeDef", index: 1, variant: "Line" },
            T::I32(3),
            T::StructEnd,
        ],
    );
    let dot = UsesRemote { point: other::Point::new(0, 0), shape: other::Shape::Dot };
    assert_ser_tokens(
        &dot.shape_only(),
        &[T::UnitVariant { name: "ShapeDef", index: 0, variant: "Dot" }],
    );
}

#[test]
fn transparent_remote_reads_through_its_getter() {
    assert_ser_tokens(
        &UsesTransparentRemote { length: other::Meters::new(12) },
        &[T::Struct { name: "UsesTransparentRemote", len: 1 }, T::Str("length"), T::U32(12), T::StructEnd],
    );
}

trait ShapeOnly {
    fn shape_only(&self) -> ShapeRef<'_>;
}

impl ShapeOnly for UsesRemote {
    fn shape_only(&self) -> ShapeRef<'_> {
        ShapeRef(&self.shape)
    }
}

struct ShapeRef<'a>(&'a other::Shape);

impl kavro::Serialize for ShapeRef<'_> {
    fn serialize<S: kavro::Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        ShapeDef::serialize(self.0, serializer)
    }
}
