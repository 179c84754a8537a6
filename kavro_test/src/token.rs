//! `Token`: one serializer call, or one piece of input for the deserializer.

/// One step of a value's serialized form. On the serialize side each token
/// is one serializer call (or, for `*End`, one `end`); on the deserialize
/// side the tokens are the input, presented one visitor call at a time.
#[derive(Clone, Copy, Debug, PartialEq)]
pub enum Token {
    /// `serialize_bool` / `visit_bool`.
    Bool(bool),
    /// `serialize_i8` / `visit_i8`.
    I8(i8),
    /// `serialize_i16` / `visit_i16`.
    I16(i16),
    /// `serialize_i32` / `visit_i32`.
    I32(i32),
    /// `serialize_i64` / `visit_i64`.
    I64(i64),
    /// `serialize_u8` / `visit_u8`.
    U8(u8),
    /// `serialize_u16` / `visit_u16`.
    U16(u16),
    /// `serialize_u32` / `visit_u32`.
    U32(u32),
    /// `serialize_u64` / `visit_u64`.
    U64(u64),
    /// `serialize_f32` / `visit_f32`.
    F32(f32),
    /// `serialize_f64` / `visit_f64`.
    F64(f64),
    /// `serialize_char` / `visit_char`.
    Char(char),
    /// `serialize_str` / `visit_str` (transient text).
    Str(&'static str),
    /// `serialize_str` / `visit_borrowed_str` (text borrowed from the input).
    BorrowedStr(&'static str),
    /// `serialize_str` / `visit_string` (owned text).
    String(&'static str),
    /// `serialize_bytes` / `visit_bytes` (transient bytes).
    Bytes(&'static [u8]),
    /// `serialize_bytes` / `visit_borrowed_bytes` (bytes borrowed from the input).
    BorrowedBytes(&'static [u8]),
    /// `serialize_bytes` / `visit_byte_buf` (owned bytes).
    ByteBuf(&'static [u8]),
    /// `serialize_none` / `visit_none`.
    None,
    /// `serialize_some` / `visit_some`; the value follows.
    Some,
    /// `serialize_unit` / `visit_unit`.
    Unit,
    /// `serialize_unit_struct`.
    UnitStruct {
        /// The struct's name.
        name: &'static str,
    },
    /// `serialize_newtype_struct` / `visit_newtype_struct`; the value follows.
    NewtypeStruct {
        /// The struct's name.
        name: &'static str,
    },
    /// `serialize_seq`; elements follow up to `SeqEnd`.
    Seq {
        /// The length given, if any.
        len: Option<usize>,
    },
    /// End of a `Seq`.
    SeqEnd,
    /// `serialize_tuple`; elements follow up to `TupleEnd`.
    Tuple {
        /// The length given.
        len: usize,
    },
    /// End of a `Tuple`.
    TupleEnd,
    /// `serialize_tuple_struct`; fields follow up to `TupleStructEnd`.
    TupleStruct {
        /// The struct's name.
        name: &'static str,
        /// The length given.
        len: usize,
    },
    /// End of a `TupleStruct`.
    TupleStructEnd,
    /// `serialize_map`; keys and values follow up to `MapEnd`.
    Map {
        /// The length given, if any.
        len: Option<usize>,
    },
    /// End of a `Map`.
    MapEnd,
    /// `serialize_struct`; keys (as `Str`) and values follow up to `StructEnd`.
    Struct {
        /// The struct's name.
        name: &'static str,
        /// The length given.
        len: usize,
    },
    /// End of a `Struct`.
    StructEnd,
    /// `skip_field` of a struct or struct variant; skipped when deserializing.
    SkippedField(&'static str),
    /// `serialize_unit_variant`.
    UnitVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's index.
        index: u32,
        /// The variant's name.
        variant: &'static str,
    },
    /// `serialize_newtype_variant`; the value follows.
    NewtypeVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's index.
        index: u32,
        /// The variant's name.
        variant: &'static str,
    },
    /// `serialize_tuple_variant`; fields follow up to `TupleVariantEnd`.
    TupleVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's index.
        index: u32,
        /// The variant's name.
        variant: &'static str,
        /// The length given.
        len: usize,
    },
    /// End of a `TupleVariant`.
    TupleVariantEnd,
    /// `serialize_struct_variant`; keys and values follow up to `StructVariantEnd`.
    StructVariant {
        /// The enum's name.
        name: &'static str,
        /// The variant's index.
        index: u32,
        /// The variant's name.
        variant: &'static str,
        /// The length given.
        len: usize,
    },
    /// End of a `StructVariant`.
    StructVariantEnd,
    /// Deserialize only: an enum whose variant identifier is the next token
    /// (a name, its bytes or an index), followed by the variant's content
    /// (`Unit` for a unit variant).
    Enum {
        /// The enum's name.
        name: &'static str,
    },
}
