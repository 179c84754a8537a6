//! `Deserialize` for `Result`, read as the enum `Result` with the newtype
//! variants `Ok` and `Err`.

use crate::de::{Deserialize, Deserializer, EnumAccess, Error, Unexpected, VariantAccess, Visitor};
use std::fmt;
use std::marker::PhantomData;

/// Which of the two variants of a `Result` the input names.
enum ResultVariant {
    Ok,
    Err,
}

const RESULT_VARIANTS: &[&str] = &["Ok", "Err"];

impl<'de> Deserialize<'de> for ResultVariant {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct ResultVariantVisitor;

        impl<'de> Visitor<'de> for ResultVariantVisitor {
            type Value = ResultVariant;

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                formatter.write_str("`Ok` or `Err`")
            }

            fn visit_u64<E: Error>(self, v: u64) -> Result<ResultVariant, E> {
                match v {
                    0 => Ok(ResultVariant::Ok),
                    1 => Ok(ResultVariant::Err),
                    _ => Err(E::invalid_value(
                        Unexpected::Unsigned(v),
                        &"variant index 0 <= i < 2",
                    )),
                }
            }

            fn visit_str<E: Error>(self, v: &str) -> Result<ResultVariant, E> {
                match v {
                    "Ok" => Ok(ResultVariant::Ok),
                    "Err" => Ok(ResultVariant::Err),
                    _ => Err(E::unknown_variant(v, RESULT_VARIANTS)),
                }
            }

            fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<ResultVariant, E> {
                match v {
                    b"Ok" => Ok(ResultVariant::Ok),
                    b"Err" => Ok(ResultVariant::Err),
                    _ => Err(E::unknown_variant(
                        &String::from_utf8_lossy(v),
                        RESULT_VARIANTS,
                    )),
                }
            }
        }

        deserializer.deserialize_identifier(ResultVariantVisitor)
    }
}

impl<'de, T: Deserialize<'de>, E: Deserialize<'de>> Deserialize<'de> for Result<T, E> {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct ResultVisitor<T, E>(PhantomData<Result<T, E>>);

        impl<'de, T: Deserialize<'de>, E: Deserialize<'de>> Visitor<'de> for ResultVisitor<T, E> {
            type Value = Result<T, E>;

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                formatter.write_str("enum Result")
            }

            fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Self::Value, A::Error> {
                match data.variant()? {
                    (ResultVariant::Ok, variant) => variant.newtype_variant().map(Ok),
                    (ResultVariant::Err, variant) => variant.newtype_variant().map(Err),
                }
            }
        }

        deserializer.deserialize_enum("Result", RESULT_VARIANTS, ResultVisitor(PhantomData))
    }
}
