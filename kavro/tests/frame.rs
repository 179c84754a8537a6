//! The frame every expansion stands in: the runtime reached through an
//! alias that a `crate = "..."` path names (the check macro, the flattened
//! field's `de::Deserialize` and the pretend code's `addr_of!` all through
//! that alias), and the standard items of `__private228` used the way
//! conversions use them.

use kavro_derive::{Deserialize, Serialize};
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_error, assert_ser_tokens, Deserializer, Error,
};
use std::collections::BTreeMap;

mod m {
    pub use kavro as k;
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[kavro(crate = "crate::m::k")]
struct Unit;

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[kavro(crate = "crate::m::k")]
struct Flat {
    #[kavro(flatten)]
    rest: BTreeMap<String, u8>,
}

#[derive(Debug, PartialEq)]
#[repr(C, packed)]
struct Packed {
    a: u8,
}

#[derive(Deserialize)]
#[kavro(crate = "crate::m::k", remote = "Packed")]
#[repr(C, packed)]
struct PackedDef {
    a: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(try_from = "u8")]
struct Even(u8);

impl TryFrom<u8> for Even {
    type Error = String;

    fn try_from(value: u8) -> Result<Self, String> {
        if value.is_multiple_of(2) {
            Ok(Even(value))
        } else {
            Err(format!("{} is odd", value))
        }
    }
}

#[test]
fn conversions_report_their_own_errors() {
    assert_de_tokens(&Even(2), &[T::U8(2)]);
    assert_de_tokens_error::<Even>(&[T::U8(3)], "3 is odd");
}

#[test]
fn an_aliased_runtime_serves_the_expansion() {
    assert_ser_tokens(&Unit, &[T::UnitStruct { name: "Unit" }]);
    assert_de_tokens(&Unit, &[T::UnitStruct { name: "Unit" }]);

    let flat = Flat {
        rest: BTreeMap::from([("a".to_owned(), 1)]),
    };
    let tokens = [T::Map { len: None }, T::Str("a"), T::U8(1), T::MapEnd];
    assert_ser_tokens(&flat, &tokens);
    assert_de_tokens(&flat, &tokens);

    let tokens = [
        T::Struct {
            name: "PackedDef",
            len: 1,
        },
        T::Str("a"),
        T::U8(4),
        T::StructEnd,
    ];
    let packed: Result<Packed, Error> = PackedDef::deserialize(&mut Deserializer::new(&tokens));
    assert_eq!(packed, Ok(Packed { a: 4 }));
}
