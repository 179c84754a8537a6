#!/usr/bin/env python3
"""Writes a corpus of realistic derived items, the same every run, for the
expansion benchmark: at scale 1, 500 structs (100 of them generic, 20
borrowing `&'a str`, 50 tuple structs) with about 4,000 fields of mixed
types and 100 enums with about 600 variants, each item deriving what
`--derives` says, with the attributes real code sprinkles on them
(`rename_all`, `deny_unknown_fields`, `tag`/`content`, `default`,
`skip_serializing_if`, `rename`).

Usage: corpus.py [--scale N] [--derives kavro|builtin|none] > lib.rs
"""

import argparse
import random

SCALAR_TYPES = ["u8", "u16", "u32", "u64", "i32", "i64", "f32", "f64", "bool", "String", "char"]
COMPOUND_TYPES = [
    "Option<u32>", "Option<String>", "Vec<String>", "Vec<u64>", "Vec<u8>",
    "BTreeMap<String, u32>", "Option<Vec<i32>>", "Option<bool>",
]
WORDS = ["id", "name", "kind", "value", "count", "created_at", "updated_at", "owner", "label", "score",
         "enabled", "weight", "region", "version", "parent", "tags", "limit", "offset", "status", "detail"]
RULES = ["camelCase", "snake_case", "kebab-case", "PascalCase", "SCREAMING_SNAKE_CASE"]


def derive_line(derives, extra=""):
    if derives == "kavro":
        return f"#[derive(Serialize, Deserialize{extra})]"
    if derives == "builtin":
        return "#[derive(Debug, Clone)]"
    return ""


def field_type(rng):
    return rng.choice(SCALAR_TYPES) if rng.random() < 0.65 else rng.choice(COMPOUND_TYPES)


# The attributes are drawn whatever `--derives` says and only left out of the
# text without our derives, so that the random numbers, and with them the
# items, fields and enum variants, are the same in all three corpora: the
# benchmark subtracts the bare one from the others.
def field_attrs(rng, ty, kavro):
    roll = rng.random()
    attr = ""
    if roll < 0.08:
        attr = '    #[kavro(default)]\n'
    elif roll < 0.14 and ty.startswith("Option<"):
        attr = '    #[kavro(skip_serializing_if = "Option::is_none")]\n'
    elif roll < 0.20:
        attr = f'    #[kavro(rename = "{rng.choice(WORDS)}{rng.randrange(100)}x")]\n'
    return attr if kavro else ""


def named_fields(rng, count, kavro, extra_types=()):
    lines = []
    for i in range(count):
        ty = extra_types[i] if i < len(extra_types) else field_type(rng)
        lines.append(f"{field_attrs(rng, ty, kavro)}    pub {rng.choice(WORDS)}_{i}: {ty},")
    return "\n".join(lines)


def container_attrs(rng, kavro):
    attrs = []
    if rng.random() < 0.4:
        attrs.append(f'rename_all = "{rng.choice(RULES)}"')
    if rng.random() < 0.15:
        attrs.append("deny_unknown_fields")
    return f"#[kavro({', '.join(attrs)})]\n" if attrs and kavro else ""


def struct(rng, index, derives):
    kavro = derives == "kavro"
    count = rng.randint(2, 14)
    head = derive_line(derives)
    kind = index % 25
    if kind == 0:  # 20 of 500 borrow from the input
        text = f"{head}\n{container_attrs(rng, kavro)}pub struct Borrowed{index}<'a> {{\n"
        fields = named_fields(rng, count, kavro, extra_types=["&'a str"])
        return text + fields + "\n}\n"
    if kind in (1, 2, 3, 4, 5):  # 100 generic
        text = f"{head}\n{container_attrs(rng, kavro)}pub struct Generic{index}<T> {{\n"
        fields = named_fields(rng, count, kavro, extra_types=["T", "Vec<T>"])
        return text + fields + "\n}\n"
    if kind in (6, 7, 8, 9, 10) and index % 50 < 25:  # 50 tuple structs
        types = ", ".join(f"pub {field_type(rng)}" for _ in range(rng.randint(1, 4)))
        return f"{head}\npub struct Tuple{index}({types});\n"
    return f"{head}\n{container_attrs(rng, kavro)}pub struct Record{index} {{\n" + named_fields(rng, count, kavro) + "\n}\n"


def enum(rng, index, derives):
    kavro = derives == "kavro"
    head = derive_line(derives)
    roll = rng.random()
    tags = []
    if roll < 0.3:
        tags.append('tag = "type"')
    elif roll < 0.45:
        tags.append('tag = "t", content = "c"')
    if rng.random() < 0.4:
        tags.append(f'rename_all = "{rng.choice(RULES)}"')
    # An internally tagged enum gets no newtype variants (a scalar cannot
    # carry the tag), in the bare corpora too.
    internally_tagged = roll < 0.3
    attrs = f"#[kavro({', '.join(tags)})]\n" if tags and kavro else ""
    variants = []
    for v in range(rng.randint(3, 9)):
        shape = rng.random()
        if shape < 0.3:
            variants.append(f"    Unit{v},")
        elif shape < 0.5 and not internally_tagged:
            variants.append(f"    Newtype{v}({field_type(rng)}),")
        elif shape < 0.5:
            variants.append(f"    Unit{v}b,")
        else:
            fields = ", ".join(f"{rng.choice(WORDS)}_{i}: {field_type(rng)}" for i in range(rng.randint(1, 5)))
            variants.append(f"    Struct{v} {{ {fields} }},")
    return f"{head}\n{attrs}pub enum Choice{index} {{\n" + "\n".join(variants) + "\n}\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--derives", choices=["kavro", "builtin", "none"], default="kavro")
    args = parser.parse_args()
    rng = random.Random(20261227)
    out = ["#![allow(dead_code)]", "use std::collections::BTreeMap;"]
    if args.derives == "kavro":
        out.append("use kavro_derive::{Deserialize, Serialize};")
    for copy in range(args.scale):
        out.append(f"pub mod copy{copy} {{\nuse super::*;")
        for i in range(500):
            out.append(struct(rng, i, args.derives))
        for i in range(100):
            out.append(enum(rng, i, args.derives))
        out.append("}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
