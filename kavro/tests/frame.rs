//! The frame every expansion stands in: the runtime reached through an
//! alias that a `crate = "..."` path names, the check macro called through
//! that alias, `de::Deserialize` being the root's `Deserialize`, and the
//! standard items of `__private228` used the way conversions use them.

mod m {
    pub use kavro as k;
}

#[derive(Debug, PartialEq)]
struct Unit;

// The expansion of `#[derive(Serialize, Deserialize)] #[kavro(crate =
// "crate::m::k")] struct Unit;`, with the deserialize side named through
// `de::Deserialize` as flattened fields name it.
#[doc(hidden)]
#[allow(
    non_upper_case_globals,
    unused_attributes,
    unused_qualifications,
    clippy::absolute_paths
)]
const _: () = {
    use crate::m::k as _kavro;
    _kavro::__require_kavro_not_kavro_core!();
    #[automatically_derived]
    impl _kavro::Serialize for Unit {
        fn serialize<__S>(
            &self,
            __serializer: __S,
        ) -> _kavro::__private228::Result<__S::Ok, __S::Error>
        where
            __S: _kavro::Serializer,
        {
            _kavro::Serializer::serialize_unit_struct(__serializer, "Unit")
        }
    }
    #[automatically_derived]
    impl<'de> _kavro::de::Deserialize<'de> for Unit {
        fn deserialize<__D>(__deserializer: __D) -> _kavro::__private228::Result<Self, __D::Error>
        where
            __D: _kavro::Deserializer<'de>,
        {
            // Pretend code of packed remote structs reaches `addr_of!` this way.
            let _ = _kavro::__private228::ptr::addr_of!(__deserializer);
            _kavro::__private228::Result::map(
                <() as _kavro::Deserialize>::deserialize(__deserializer),
                |()| Unit,
            )
        }
    }
};

#[derive(Debug, PartialEq)]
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

// The expansion of `#[derive(Deserialize)] #[kavro(try_from = "u8")] struct
// Even(u8);`: the error constructor is passed as a function value.
#[doc(hidden)]
#[allow(
    non_upper_case_globals,
    unused_attributes,
    unused_qualifications,
    clippy::absolute_paths
)]
const _: () = {
    #[allow(unused_extern_crates, clippy::useless_attribute)]
    extern crate kavro as _kavro;
    _kavro::__require_kavro_not_kavro_core!();
    #[automatically_derived]
    impl<'de> _kavro::Deserialize<'de> for Even {
        fn deserialize<__D>(__deserializer: __D) -> _kavro::__private228::Result<Self, __D::Error>
        where
            __D: _kavro::Deserializer<'de>,
        {
            _kavro::__private228::Result::and_then(
                <u8 as _kavro::Deserialize>::deserialize(__deserializer),
                |v| _kavro::__private228::TryFrom::try_from(v).map_err(_kavro::de::Error::custom),
            )
        }
    }
};

#[test]
fn conversions_report_their_own_errors() {
    kavro_test::assert_de_tokens(&Even(2), &[kavro_test::Token::U8(2)]);
    kavro_test::assert_de_tokens_error::<Even>(&[kavro_test::Token::U8(3)], "3 is odd");
}

#[test]
fn an_aliased_runtime_serves_the_expansion() {
    kavro_test::assert_ser_tokens(&Unit, &[kavro_test::Token::UnitStruct { name: "Unit" }]);
    kavro_test::assert_de_tokens(&Unit, &[kavro_test::Token::Unit]);
}
