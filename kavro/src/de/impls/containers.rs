//! `Deserialize` for sequences, sets, maps, arrays and tuples.

use crate::de::{Deserialize, Deserializer, Error, MapAccess, SeqAccess, Visitor};
use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet, VecDeque};
use std::fmt;
use std::hash::{BuildHasher, Hash};
use std::marker::PhantomData;

// A size hint comes from the input, so it only sizes the first allocation up
// to a bound; the collection grows past it as elements really arrive.
fn cautious_capacity(hint: Option<usize>) -> usize {
    hint.unwrap_or(0).min(4096)
}

macro_rules! sequence {
    ($($ty:ident<T $(, $hasher:ident)?> where [$($bound:tt)*] => $new:expr, $insert:ident;)*) => {$(
        impl<'de, T $(, $hasher)?> Deserialize<'de> for $ty<T $(, $hasher)?>
        where
            T: Deserialize<'de> $($bound)*,
            $($hasher: BuildHasher + Default,)?
        {
            fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
                struct SequenceVisitor<T $(, $hasher)?>(PhantomData<($ty<T $(, $hasher)?>,)>);

                impl<'de, T $(, $hasher)?> Visitor<'de> for SequenceVisitor<T $(, $hasher)?>
                where
                    T: Deserialize<'de> $($bound)*,
                    $($hasher: BuildHasher + Default,)?
                {
                    type Value = $ty<T $(, $hasher)?>;

                    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                        formatter.write_str("a sequence")
                    }

                    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Self::Value, A::Error> {
                        let capacity = cautious_capacity(seq.size_hint());
                        let mut values: Self::Value = ($new)(capacity);
                        while let Some(value) = seq.next_element()? {
                            values.$insert(value);
                        }
                        Ok(values)
                    }
                }

                deserializer.deserialize_seq(SequenceVisitor(PhantomData))
            }
        }
    )*};
}

sequence! {
    Vec<T> where [] => Vec::with_capacity, push;
    VecDeque<T> where [] => VecDeque::with_capacity, push_back;
    BTreeSet<T> where [+ Ord] => |_| BTreeSet::new(), insert;
    HashSet<T, H> where [+ Eq + Hash] => |capacity| HashSet::with_capacity_and_hasher(capacity, H::default()), insert;
}

macro_rules! map {
    ($($ty:ident<K, V $(, $hasher:ident)?> where [$($bound:tt)*] => $new:expr;)*) => {$(
        impl<'de, K, V $(, $hasher)?> Deserialize<'de> for $ty<K, V $(, $hasher)?>
        where
            K: Deserialize<'de> $($bound)*,
            V: Deserialize<'de>,
            $($hasher: BuildHasher + Default,)?
        {
            fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
                struct MapVisitor<K, V $(, $hasher)?>(PhantomData<($ty<K, V $(, $hasher)?>,)>);

                impl<'de, K, V $(, $hasher)?> Visitor<'de> for MapVisitor<K, V $(, $hasher)?>
                where
                    K: Deserialize<'de> $($bound)*,
                    V: Deserialize<'de>,
                    $($hasher: BuildHasher + Default,)?
                {
                    type Value = $ty<K, V $(, $hasher)?>;

                    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                        formatter.write_str("a map")
                    }

                    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Self::Value, A::Error> {
                        let capacity = cautious_capacity(map.size_hint());
                        let mut entries: Self::Value = ($new)(capacity);
                        while let Some((key, value)) = map.next_entry()? {
                            entries.insert(key, value);
                        }
                        Ok(entries)
                    }
                }

                deserializer.deserialize_map(MapVisitor(PhantomData))
            }
        }
    )*};
}

map! {
    BTreeMap<K, V> where [+ Ord] => |_| BTreeMap::new();
    HashMap<K, V, H> where [+ Eq + Hash] => |capacity| HashMap::with_capacity_and_hasher(capacity, H::default());
}

impl<'de, T: Deserialize<'de>, const N: usize> Deserialize<'de> for [T; N] {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct ArrayVisitor<T, const N: usize>(PhantomData<T>);

        impl<'de, T: Deserialize<'de>, const N: usize> Visitor<'de> for ArrayVisitor<T, N> {
            type Value = [T; N];

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                write!(formatter, "an array of length {}", N)
            }

            fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<[T; N], A::Error> {
                let mut values = Vec::with_capacity(N);
                while values.len() < N {
                    match seq.next_element()? {
                        Some(value) => values.push(value),
                        None => return Err(A::Error::invalid_length(values.len(), &self)),
                    }
                }
                <[T; N]>::try_from(values)
                    .map_err(|values| A::Error::invalid_length(values.len(), &self))
            }
        }

        deserializer.deserialize_tuple(N, ArrayVisitor::<T, N>(PhantomData))
    }
}

macro_rules! tuple {
    ($len:expr => $($name:ident $var:ident)+) => {
        impl<'de, $($name: Deserialize<'de>),+> Deserialize<'de> for ($($name,)+) {
            fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
                struct TupleVisitor<$($name),+>(PhantomData<($($name,)+)>);

                impl<'de, $($name: Deserialize<'de>),+> Visitor<'de> for TupleVisitor<$($name),+> {
                    type Value = ($($name,)+);

                    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                        write!(formatter, "a tuple of size {}", $len)
                    }

                    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Self::Value, A::Error> {
                        let mut index = 0usize;
                        $(
                            let $var = match seq.next_element()? {
                                Some(value) => value,
                                None => return Err(A::Error::invalid_length(index, &self)),
                            };
                            index += 1;
                        )+
                        let _ = index;
                        Ok(($($var,)+))
                    }
                }

                deserializer.deserialize_tuple($len, TupleVisitor(PhantomData))
            }
        }
    };
}

tuple!(1 => T0 t0);
tuple!(2 => T0 t0 T1 t1);
tuple!(3 => T0 t0 T1 t1 T2 t2);
tuple!(4 => T0 t0 T1 t1 T2 t2 T3 t3);
tuple!(5 => T0 t0 T1 t1 T2 t2 T3 t3 T4 t4);
tuple!(6 => T0 t0 T1 t1 T2 t2 T3 t3 T4 t4 T5 t5);
tuple!(7 => T0 t0 T1 t1 T2 t2 T3 t3 T4 t4 T5 t5 T6 t6);
tuple!(8 => T0 t0 T1 t1 T2 t2 T3 t3 T4 t4 T5 t5 T6 t6 T7 t7);
