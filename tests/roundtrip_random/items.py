#!/usr/bin/env python3
"""Writes a Rust program of random items that derive both traits, with random
combinations of the attributes that keep a value's round trip exact, and a
`main` that writes three random values of each item as JSON (the example's
format), reads each back and prints every one that does not come back equal.

    items.py SEED COUNT JSON_MODULE > main.rs

where JSON_MODULE is the path of the example's `json` module, which the
program includes.

The same seed gives the same program. Every attribute drawn is one a reader
of the item would expect to round-trip: renames and aliases, `rename_all`
rules, defaults with `skip_serializing_if`, skipped fields holding their
default, the container's own default, `with` through a module that changes
nothing, `from`/`try_from` with `into`, `other` variants, flattened structs,
maps and enums, `transparent`, generic structs with inferred or given bounds,
structs that borrow from the text, and the four enum representations (untagged
enums only with variants of distinct JSON shapes, so that the first variant
that fits is the one written).

The shapes it leaves out are the ones that cannot round-trip by design: a
field skipped only when reading, under `deny_unknown_fields` or beside a
flattened field (its key is unknown to the reader, or taken by a flattened
map), the same key reached twice through flattening, and externally tagged
unit, tuple and struct variants flattened, which the runtime's flattened
writer does not take. The flattened fields that read every entry left (maps,
internally tagged enums) come last among a struct's flattened fields: the
runtime's flattened reader hands each entry to one field only, so nothing
after them would see any.
"""
import random
import sys

RULES = ["lowercase", "UPPERCASE", "PascalCase", "camelCase", "snake_case", "SCREAMING_SNAKE_CASE",
         "kebab-case", "SCREAMING-KEBAB-CASE"]

# Standard types and the values drawn for them: edge values, escapes, empties.
SCALARS = {
    "u8": ["0", "1", "255"],
    "u32": ["0", "7", "4294967295"],
    "i64": ["0", "-5", "9223372036854775807", "-9223372036854775807"],
    "bool": ["true", "false"],
    "char": ["'a'", "'\\u{e9}'", "'\"'"],
    "()": ["()"],
    "String": ['"a".to_string()', '"x\\"y".to_string()', '"tab\\tnl\\n".to_string()',
               '"\\u{e9}\\u{1F600}".to_string()', '"".to_string()', '"kind".to_string()'],
    "Option<u32>": ["None", "Some(3)"],
    "Option<String>": ["None", 'Some("s".to_string())'],
    "Option<Vec<u8>>": ["None", "Some(vec![1, 2])", "Some(vec![])"],
    "Vec<u8>": ["vec![]", "vec![1, 2, 3]"],
    "Vec<String>": ["vec![]", 'vec!["p".to_string()]'],
    "(u8, String)": ['(4, "t".to_string())'],
    "[u16; 2]": ["[1, 65535]"],
    "BTreeMap<String, u32>": ["BTreeMap::new()", 'BTreeMap::from([("k".to_string(), 1)])'],
}

# Standard wrappers that the generic items put around their parameters,
# and how a value of each is written around a value of its content.
WRAPPERS = [
    ("Box<", "Box::new(%s)"),
    ("Gen<", "Gen { g: %s, gs: vec![] }"),
    ("Option<", "Some(%s)"),
    ("Vec<", "vec![%s]"),
    ("BTreeMap<String, ", 'BTreeMap::from([("m".to_string(), %s)])'),
]

# Parameters of the generic items: none is an Option or (), whose `Some`
# would read back as `None` where it is wrapped in an Option again.
PARAMETERS = ["u8", "u32", "i64", "bool", "char", "String", "Vec<u8>", "(u8, String)", "[u16; 2]"]


def split_pair(text):
    """`A, B` of a pair type, at the comma outside any brackets."""
    depth = 0
    for i, c in enumerate(text):
        depth += c in "<([" and 1 or 0
        depth -= c in ">)]" and 1 or 0
        if c == "," and depth == 0:
            return text[:i].strip(), text[i + 1:].strip()
    raise ValueError(text)


PRELUDE = """\
#![allow(dead_code)]
#[path = "{json}"]
mod json;
use kavro_derive::{{Deserialize, Serialize}};
use std::borrow::Cow;
use std::collections::BTreeMap;
use std::fmt::Debug;
use std::marker::PhantomData;

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Gen<T> {{ g: T, gs: Vec<T> }}

// `with` through this module must change nothing.
mod passthru {{
    pub fn serialize<T: kavro::Serialize, S: kavro::Serializer>(v: &T, s: S) -> Result<S::Ok, S::Error> {{
        v.serialize(s)
    }}
    pub fn deserialize<'de, T: kavro::Deserialize<'de>, D: kavro::Deserializer<'de>>(d: D) -> Result<T, D::Error> {{
        T::deserialize(d)
    }}
}}

// Counts and prints a value that did not come back from `text`.
fn compare<T: Debug + PartialEq, E: Debug>(name: &str, text: &str, v: &T, back: Result<T, E>, bad: &mut u32) {{
    match back {{
        Ok(back) if back == *v => {{}}
        Ok(back) => {{
            println!("{{name}}: mismatch: {{text}} read as {{back:?}}, written from {{v:?}}");
            *bad += 1;
        }}
        Err(e) => {{
            println!("{{name}}: read error {{e:?}} on {{text}}, written from {{v:?}}");
            *bad += 1;
        }}
    }}
}}

// The value read back borrows from `text`, which a function could not
// hand it.
macro_rules! check_borrowing {{
    ($name:expr, $value:expr, $bad:expr) => {{
        let v = $value;
        let text = json::to_string(&v).unwrap();
        compare($name, &text, &v, json::from_str(&text), $bad);
    }};
}}

fn check<T: kavro::Serialize + kavro::de::DeserializeOwned + Debug + PartialEq>(name: &str, v: T, bad: &mut u32) {{
    match json::to_string(&v) {{
        Ok(text) => compare(name, &text, &v, json::from_str::<T>(&text), bad),
        Err(e) => {{
            println!("{{name}}: write error {{e:?}} for {{v:?}}");
            *bad += 1;
        }}
    }}
}}
"""


class Item:
    """A generated type: its name, how to draw a value, whether another
    struct may flatten it, and whether that flattened field reads every
    entry left."""

    def __init__(self, name, kind, draw, flattenable=False, takes_all=False):
        self.name, self.kind, self.draw = name, kind, draw
        self.flattenable, self.takes_all = flattenable, takes_all


class Generator:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.items = []    # Rust source of each item
        self.types = []    # Item, in the order written
        self.uid = 0       # makes every field's key unique in the program
        self.borrowing_draws = []  # (name, draw) of the items that borrow

    # ---- types and values ----

    def field_type(self):
        rng = self.rng
        if self.types and rng.random() < 0.3:
            return rng.choice(self.types).name
        r = rng.random()
        if r < 0.06:
            return "Box<%s>" % rng.choice(list(SCALARS))
        if r < 0.12:
            return "Gen<%s>" % self.field_type()
        return rng.choice(list(SCALARS))

    def value(self, ty):
        if ty in SCALARS:
            return self.rng.choice(SCALARS[ty])
        for wrapper, form in WRAPPERS:
            if ty.startswith(wrapper) and ty.endswith(">"):
                inner = ty[len(wrapper):-1]
                return form % self.value(inner)
        if ty.startswith("(") and ty.endswith(")"):
            first, second = split_pair(ty[1:-1])
            return "(%s, %s)" % (self.value(first), self.value(second))
        return next(item for item in self.types if item.name == ty).draw()

    # ---- fields ----

    def fields(self, count, named, may_flatten, deny_unknown):
        """Field declarations; for each field (name, type, fixed value or
        None: a skipped field holds its default); whether a field is
        flattened; whether a key is written but not read."""
        rng = self.rng
        self.uid += 1
        uid = self.uid
        decls, fields = [], []
        flattened, took_all, skips_reading = set(), False, False
        for i in range(count):
            name = "f%d_%d_%s" % (uid, i, rng.choice(["a", "bc", "long_name", "x1"]))
            ty = self.field_type()
            attrs, fixed = [], None
            r = rng.random()
            if named and r < 0.12:
                attrs.append('rename = "r%d_%d"' % (uid, i))
            elif named and r < 0.2:
                attrs.append('alias = "al%d_%d"' % (uid, i))
            elif named and r < 0.25:
                attrs.append('rename(serialize = "rs%d_%d", deserialize = "rs%d_%d")' % (uid, i, uid, i))
            if r > 0.9:
                attrs.append('with = "passthru"')
            if named and ty in SCALARS and rng.random() < 0.25:
                attrs.append("default")
                if ty.startswith("Option<") and rng.random() < 0.6:
                    attrs.append('skip_serializing_if = "Option::is_none"')
                elif rng.random() < 0.2:
                    # A key written but not read is unknown to the reader:
                    # an error under deny_unknown_fields, and an entry for a
                    # flattened map.
                    only_written = not deny_unknown and not may_flatten and rng.random() < 0.5
                    attrs.append("skip_deserializing" if only_written else "skip")
                    skips_reading = skips_reading or only_written
                    fixed = "Default::default()"
            if named and may_flatten and not deny_unknown and not attrs and not took_all:
                if rng.random() < 0.05:
                    ty, attrs, took_all = "BTreeMap<String, u32>", ["flatten"], True
                elif rng.random() < 0.15:
                    candidates = [t for t in self.types if t.flattenable and t.name not in flattened]
                    if candidates:
                        chosen = rng.choice(candidates)
                        ty, attrs, took_all = chosen.name, ["flatten"], chosen.takes_all
                        flattened.add(ty)
            attr = "#[kavro(%s)] " % ", ".join(attrs) if attrs else ""
            decls.append(("%s%s: %s" % (attr, name, ty)) if named else "%s%s" % (attr, ty))
            fields.append((name, ty, fixed))
        return decls, fields, bool(flattened) or took_all, skips_reading

    def field_values(self, fields):
        return [fixed or self.value(ty) for _, ty, fixed in fields]

    def braced(self, path, fields):
        """A value of a braced struct or variant."""
        values = self.field_values(fields)
        return "%s { %s }" % (path, ", ".join("%s: %s" % (f[0], v) for f, v in zip(fields, values)))

    # ---- structs ----

    def converted(self, k):
        """A newtype read and written through the value it wraps, by `from`
        and `into`, or by `try_from` and `into`."""
        name = "C%d" % k
        inner = self.rng.choice(["u32", "String", "Vec<u8>", "(u8, String)"])
        if self.rng.random() < 0.5:
            attrs = 'from = "%s", into = "%s"' % (inner, inner)
            read = "impl From<%s> for %s {\n    fn from(v: %s) -> Self {\n        %s(v)\n    }\n}\n" % (inner, name, inner, name)
        else:
            attrs = 'try_from = "%s", into = "%s"' % (inner, inner)
            read = ("impl TryFrom<%s> for %s {\n    type Error = String;\n"
                    "    fn try_from(v: %s) -> Result<Self, String> {\n        Ok(%s(v))\n    }\n}\n") % (inner, name, inner, name)
        self.items.append(
            "#[derive(Serialize, Deserialize, Debug, PartialEq, Clone)]\n#[kavro(%s)]\nstruct %s(%s);\n%s"
            "impl From<%s> for %s {\n    fn from(v: %s) -> Self {\n        v.0\n    }\n}\n"
            % (attrs, name, inner, read, name, inner, name))
        self.types.append(Item(name, "converted", lambda: "%s(%s)" % (name, self.value(inner))))

    def generic(self, k):
        """A struct generic over two types, whose fields hold them in
        standard wrappers; other items use it at one instantiation, with
        the bounds the derive infers, or with its own `bound`."""
        rng = self.rng
        base = "G%d" % k
        args = {"T": rng.choice(PARAMETERS), "U": rng.choice(PARAMETERS)}
        shapes = ["{T}", "{U}", "Option<{T}>", "Vec<{U}>", "Box<{T}>", "({T}, {U})", "BTreeMap<String, {U}>"]
        decls, fields = [], []
        for i in range(rng.randint(1, 4)):
            shape = rng.choice(shapes)
            # The derive then bounds the field's type by Default.
            attr = "#[kavro(default)] " if rng.random() < 0.2 else ""
            decls.append("%sf%d: %s" % (attr, i, shape.format(T="T", U="U")))
            fields.append(("f%d" % i, shape.format(**args), None))
        decls.append("#[kavro(skip)] marker: PhantomData<(T, U)>")
        fields.append(("marker", None, "PhantomData"))
        attr = ""
        if rng.random() < 0.2:
            attr = ('#[kavro(bound(serialize = "T: kavro::Serialize, U: kavro::Serialize", '
                    'deserialize = "T: kavro::Deserialize<\'de> + Default, U: kavro::Deserialize<\'de> + Default"))]\n')
        self.items.append("#[derive(Serialize, Deserialize, Debug, PartialEq)]\n%sstruct %s<T, U> {\n%s\n}\n" % (
            attr, base, "\n".join("    %s," % d for d in decls)))
        name = "%s<%s, %s>" % (base, args["T"], args["U"])
        self.types.append(Item(name, "generic", lambda: self.braced("%s::<%s, %s>" % (base, args["T"], args["U"]), fields)))

    def borrowing(self, k):
        """A struct that borrows from the text it is read from; it is not
        used by other items, whose values must outlive their text."""
        rng = self.rng
        name = "B%d" % k
        # Borrowed strings hold no escapes, which a reader cannot borrow.
        plain = ['"plain"', '""', '"kind"']
        borrow = "#[kavro(borrow)] "
        shapes = [("", "&'a str", lambda: rng.choice(plain)),
                  (borrow, "Cow<'a, str>", lambda: "Cow::Borrowed(%s)" % rng.choice(plain)),
                  ("", "Cow<'a, str>", lambda: "Cow::Owned(%s)" % rng.choice(SCALARS["String"])),
                  (borrow, "Option<&'a str>", lambda: rng.choice(["None", 'Some("b")'])),
                  ("", "u32", lambda: self.value("u32"))]
        # The first field borrows, so that the lifetime is used.
        chosen = [rng.choice(shapes[:2])] + [rng.choice(shapes) for _ in range(rng.randint(0, 3))]
        self.items.append("#[derive(Serialize, Deserialize, Debug, PartialEq)]\nstruct %s<'a> {\n%s\n}\n" % (
            name, "\n".join("    %sf%d: %s," % (attr, i, ty) for i, (attr, ty, _) in enumerate(chosen))))
        self.borrowing_draws.append((name, lambda: "%s { %s }" % (
            name, ", ".join("f%d: %s" % (i, draw()) for i, (_, _, draw) in enumerate(chosen)))))

    def struct(self, k):
        rng = self.rng
        name = "S%d" % k
        shape = rng.choice(["named", "named", "named", "tuple", "newtype", "unit", "converted", "generic", "borrowing"])
        if shape == "converted":
            return self.converted(k)
        if shape == "generic":
            return self.generic(k)
        if shape == "borrowing":
            return self.borrowing(k)
        derive = "#[derive(Serialize, Deserialize, Debug, PartialEq)]\n"
        if shape == "unit":
            self.items.append("%sstruct %s;\n" % (derive, name))
            self.types.append(Item(name, "unit", lambda: name))
            return
        attrs = []
        if shape == "named":
            deny = rng.random() < 0.2
            # Flattening, or keys written but not read: not both, as a
            # flattened map would take those keys.
            decls, fields, flattens, skips_reading = self.fields(rng.randint(0, 5), True, rng.random() < 0.7, deny)
            if rng.random() < 0.5:
                attrs.append('rename_all = "%s"' % rng.choice(RULES))
            if deny:
                attrs.append("deny_unknown_fields")
            if rng.random() < 0.1:
                attrs.append('rename = "Renamed%d"' % k)
            body = " {\n%s\n}\n" % "\n".join("    %s," % d for d in decls)
            # The struct's own default fills what the text leaves out.
            if all(ty in SCALARS for _, ty, _ in fields) and rng.random() < 0.3:
                attrs.append("default")
                body += "impl Default for %s {\n    fn default() -> Self {\n        %s { %s }\n    }\n}\n" % (
                    name, name, ", ".join("%s: Default::default()" % f for f, _, _ in fields))

            def draw(fields=fields):
                return self.braced(name, fields)
            # A struct that flattens, denies unknown keys or writes keys it
            # does not read is not flattened in turn.
            flattenable = not deny and not flattens and not skips_reading and bool(fields)
        else:
            decls, fields, _, _ = self.fields(1 if shape == "newtype" else rng.randint(2, 4), False, False, False)
            if shape == "newtype" and rng.random() < 0.3 and "kavro" not in decls[0]:
                attrs.append("transparent")
            body = "(%s);\n" % ", ".join(decls)

            def draw(fields=fields):
                return "%s(%s)" % (name, ", ".join(self.field_values(fields)))
            flattenable = False
        attr = "#[kavro(%s)]\n" % ", ".join(attrs) if attrs else ""
        self.items.append("%s%sstruct %s%s" % (derive, attr, name, body))
        self.types.append(Item(name, shape, draw, flattenable))

    # ---- enums ----

    def enum(self, k):
        rng = self.rng
        representation = rng.choice(["external", "external", "internal", "adjacent", "untagged"])
        if representation == "untagged":
            return self.untagged_enum(k)
        name = "E%d" % k
        attrs = []
        if representation == "internal":
            attrs.append('tag = "kind"')
        if representation == "adjacent":
            attrs.append('tag = "t", content = "c"')
        if rng.random() < 0.4:
            attrs.append('rename_all = "%s"' % rng.choice(RULES))
        if rng.random() < 0.3:
            attrs.append('rename_all_fields = "%s"' % rng.choice(RULES))
        deny = rng.random() < 0.1
        if deny:
            attrs.append("deny_unknown_fields")
        # Internally tagged variants hold no sequences.
        shapes = ["unit", "struct", "newtype_struct"] if representation == "internal" else \
            ["unit", "newtype", "tuple", "struct"]
        decls, draws = [], []
        only_newtypes = True  # whether a flattened external enum could write every variant
        for v in range(rng.randint(1, 4)):
            variant = "V%d%s" % (v, rng.choice(["Alpha", "B", "LongName"]))
            shape = rng.choice(shapes)
            structs = [t for t in self.types if t.kind == "named" and t.flattenable]
            if shape == "newtype_struct" and not structs:
                shape = "unit"
            vattrs = []
            if rng.random() < 0.15:
                vattrs.append('rename = "vr%d"' % v)
            elif rng.random() < 0.1:
                vattrs.append('alias = "va%d"' % v)
            if shape == "struct" and rng.random() < 0.3:
                vattrs.append('rename_all = "%s"' % rng.choice(RULES))
            vattr = "#[kavro(%s)] " % ", ".join(vattrs) if vattrs else ""
            path = "%s::%s" % (name, variant)
            if shape not in ("newtype", "newtype_struct"):
                only_newtypes = False
            if shape == "unit":
                decls.append("%s%s" % (vattr, variant))
                draws.append(lambda path=path: path)
            elif shape in ("newtype", "newtype_struct"):
                ty = rng.choice(structs).name if shape == "newtype_struct" else self.field_type()
                decls.append("%s%s(%s)" % (vattr, variant, ty))
                draws.append(lambda path=path, ty=ty: "%s(%s)" % (path, self.value(ty)))
            elif shape == "tuple":
                tys = [self.field_type() for _ in range(rng.randint(2, 3))]
                decls.append("%s%s(%s)" % (vattr, variant, ", ".join(tys)))
                draws.append(lambda path=path, tys=tys: "%s(%s)" % (path, ", ".join(self.value(t) for t in tys)))
            else:
                fdecls, fields, _, _ = self.fields(rng.randint(0, 3), True, False, deny)
                decls.append("%s%s { %s }" % (vattr, variant, ", ".join(fdecls)))
                draws.append(lambda path=path, fields=fields: self.braced(path, fields))
        # A unit variant last, that reads every unknown tag.
        if representation in ("internal", "adjacent") and rng.random() < 0.3:
            decls.append("#[kavro(other)] Unknown")
            draws.append(lambda path="%s::Unknown" % name: path)
        attr = "#[kavro(%s)]\n" % ", ".join(attrs) if attrs else ""
        self.items.append("#[derive(Serialize, Deserialize, Debug, PartialEq)]\n%senum %s {\n%s\n}\n" % (
            attr, name, "\n".join("    %s," % d for d in decls)))
        internal = representation == "internal"
        flattenable = (internal or (representation == "external" and only_newtypes)) and not deny
        self.types.append(Item(name, "enum", lambda: rng.choice(draws)(), flattenable, takes_all=internal))

    def untagged_enum(self, k):
        rng = self.rng
        name = "E%d" % k
        decls, draws = [], []
        for v, shape in enumerate(rng.sample(["unit", "i64", "bool", "String", "pair", "object"], rng.randint(1, 4))):
            path = "%s::U%d" % (name, v)
            if shape == "unit":
                decls.append("U%d" % v)
                draws.append(lambda path=path: path)
            elif shape == "pair":
                decls.append("U%d(u8, String)" % v)
                draws.append(lambda path=path: "%s(1, %s)" % (path, self.value("String")))
            elif shape == "object":
                fdecls, fields, _, _ = self.fields(rng.randint(1, 3), True, False, False)
                decls.append("U%d { %s }" % (v, ", ".join(fdecls)))
                draws.append(lambda path=path, fields=fields: self.braced(path, fields))
            else:
                decls.append("U%d(%s)" % (v, shape))
                draws.append(lambda path=path, shape=shape: "%s(%s)" % (path, self.value(shape)))
        self.items.append("#[derive(Serialize, Deserialize, Debug, PartialEq)]\n#[kavro(untagged)]\nenum %s {\n%s\n}\n" % (
            name, "\n".join("    %s," % d for d in decls)))
        self.types.append(Item(name, "untagged", lambda: rng.choice(draws)()))

    def program(self, count, json_module):
        for k in range(count):
            (self.struct if self.rng.random() < 0.55 else self.enum)(k)
        lines = [PRELUDE.format(json=json_module)] + self.items
        lines.append("fn main() {\n    let mut bad = 0;")
        for item in self.types:
            for _ in range(3):
                lines.append('    check("%s", %s, &mut bad);' % (item.name, item.draw()))
        for name, draw in self.borrowing_draws:
            for _ in range(3):
                lines.append('    check_borrowing!("%s", %s, &mut bad);' % (name, draw()))
        lines.append('    println!("{bad} of %d values did not come back");\n    std::process::exit(i32::from(bad > 0));\n}'
                     % (3 * (len(self.types) + len(self.borrowing_draws))))
        return "\n".join(lines)


if __name__ == "__main__":
    seed, count, json_module = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    print(Generator(seed).program(count, json_module))
