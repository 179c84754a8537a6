//! `Deserialize` for `Duration`, read as the struct `Duration` with the
//! fields `secs` and `nanos`.

use crate::de::{Deserialize, Deserializer, Error, IgnoredAny, MapAccess, SeqAccess, Visitor};
use std::fmt;
use std::time::Duration;

const DURATION_FIELDS: &[&str] = &["secs", "nanos"];

/// A key of a serialized `Duration`; unknown keys are skipped.
enum DurationField {
    Secs,
    Nanos,
    Other,
}

impl<'de> Deserialize<'de> for DurationField {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct DurationFieldVisitor;

        impl<'de> Visitor<'de> for DurationFieldVisitor {
            type Value = DurationField;

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                formatter.write_str("`secs` or `nanos`")
            }

            fn visit_u64<E: Error>(self, v: u64) -> Result<DurationField, E> {
                Ok(match v {
                    0 => DurationField::Secs,
                    1 => DurationField::Nanos,
                    _ => DurationField::Other,
                })
            }

            fn visit_str<E: Error>(self, v: &str) -> Result<DurationField, E> {
                self.visit_bytes(v.as_bytes())
            }

            fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<DurationField, E> {
                Ok(match v {
                    b"secs" => DurationField::Secs,
                    b"nanos" => DurationField::Nanos,
                    _ => DurationField::Other,
                })
            }
        }

        deserializer.deserialize_identifier(DurationFieldVisitor)
    }
}

// Nanoseconds past a second carry into the seconds; a carry that overflows
// them is an error rather than the panic of `Duration::new`.
fn make_duration<E: Error>(secs: u64, nanos: u32) -> Result<Duration, E> {
    let carry = u64::from(nanos / 1_000_000_000);
    match secs.checked_add(carry) {
        Some(secs) => Ok(Duration::new(secs, nanos % 1_000_000_000)),
        None => Err(E::custom("overflow deserializing Duration")),
    }
}

impl<'de> Deserialize<'de> for Duration {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct DurationVisitor;

        impl<'de> Visitor<'de> for DurationVisitor {
            type Value = Duration;

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                formatter.write_str("struct Duration")
            }

            fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Duration, A::Error> {
                let secs = match seq.next_element()? {
                    Some(secs) => secs,
                    None => return Err(A::Error::invalid_length(0, &self)),
                };
                let nanos = match seq.next_element()? {
                    Some(nanos) => nanos,
                    None => return Err(A::Error::invalid_length(1, &self)),
                };
                make_duration(secs, nanos)
            }

            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Duration, A::Error> {
                let mut secs: Option<u64> = None;
                let mut nanos: Option<u32> = None;
                while let Some(key) = map.next_key()? {
                    match key {
                        DurationField::Secs if secs.is_some() => {
                            return Err(A::Error::duplicate_field("secs"))
                        }
                        DurationField::Secs => secs = Some(map.next_value()?),
                        DurationField::Nanos if nanos.is_some() => {
                            return Err(A::Error::duplicate_field("nanos"))
                        }
                        DurationField::Nanos => nanos = Some(map.next_value()?),
                        DurationField::Other => {
                            map.next_value::<IgnoredAny>()?;
                        }
                    }
                }
                let secs = secs.ok_or_else(|| A::Error::missing_field("secs"))?;
                let nanos = nanos.ok_or_else(|| A::Error::missing_field("nanos"))?;
                make_duration(secs, nanos)
            }
        }

        deserializer.deserialize_struct("Duration", DURATION_FIELDS, DurationVisitor)
    }
}
