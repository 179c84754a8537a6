//! `Serialize` for sequences, sets, maps, arrays and tuples.
//!
//! Slices of any element type, `[u8]` included, are sequences; byte strings
//! that should travel as bytes use the wrappers of `kavro::bytes`.

use crate::ser::{Serialize, SerializeMap, SerializeSeq, SerializeTuple, Serializer};
use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet, VecDeque};
use std::hash::BuildHasher;

fn serialize_elements<'a, S, T, I>(serializer: S, len: usize, items: I) -> Result<S::Ok, S::Error>
where
    S: Serializer,
    T: ?Sized + Serialize + 'a,
    I: IntoIterator<Item = &'a T>,
{
    let mut seq = serializer.serialize_seq(Some(len))?;
    for item in items {
        seq.serialize_element(item)?;
    }
    seq.end()
}

fn serialize_entries<'a, S, K, V, I>(
    serializer: S,
    len: usize,
    entries: I,
) -> Result<S::Ok, S::Error>
where
    S: Serializer,
    K: Serialize + 'a,
    V: Serialize + 'a,
    I: IntoIterator<Item = (&'a K, &'a V)>,
{
    let mut map = serializer.serialize_map(Some(len))?;
    for (key, value) in entries {
        map.serialize_entry(key, value)?;
    }
    map.end()
}

impl<T: Serialize> Serialize for [T] {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_elements(serializer, self.len(), self)
    }
}

impl<T: Serialize> Serialize for Vec<T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_elements(serializer, self.len(), self)
    }
}

impl<T: Serialize> Serialize for VecDeque<T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_elements(serializer, self.len(), self)
    }
}

impl<T: Serialize> Serialize for BTreeSet<T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_elements(serializer, self.len(), self)
    }
}

impl<T: Serialize, H: BuildHasher> Serialize for HashSet<T, H> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_elements(serializer, self.len(), self)
    }
}

impl<K: Serialize, V: Serialize> Serialize for BTreeMap<K, V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_entries(serializer, self.len(), self)
    }
}

impl<K: Serialize, V: Serialize, H: BuildHasher> Serialize for HashMap<K, V, H> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_entries(serializer, self.len(), self)
    }
}

// Arrays have a length fixed by their type, so they are tuples: a reader can
// ask for exactly N elements.
impl<T: Serialize, const N: usize> Serialize for [T; N] {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut tuple = serializer.serialize_tuple(N)?;
        for item in self {
            tuple.serialize_element(item)?;
        }
        tuple.end()
    }
}

macro_rules! tuple {
    ($len:expr => $($name:ident . $index:tt)+) => {
        impl<$($name: Serialize),+> Serialize for ($($name,)+) {
            fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
                let mut tuple = serializer.serialize_tuple($len)?;
                $(tuple.serialize_element(&self.$index)?;)+
                tuple.end()
            }
        }
    };
}

tuple!(1 => T0.0);
tuple!(2 => T0.0 T1.1);
tuple!(3 => T0.0 T1.1 T2.2);
tuple!(4 => T0.0 T1.1 T2.2 T3.3);
tuple!(5 => T0.0 T1.1 T2.2 T3.3 T4.4);
tuple!(6 => T0.0 T1.1 T2.2 T3.3 T4.4 T5.5);
tuple!(7 => T0.0 T1.1 T2.2 T3.3 T4.4 T5.5 T6.6);
tuple!(8 => T0.0 T1.1 T2.2 T3.3 T4.4 T5.5 T6.6 T7.7);
