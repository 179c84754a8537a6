//! Writes structs with more fields than any hand-written item has, for the
//! test that rustc compiles their derived length argument.

use std::fmt::Write;

const FIELDS: usize = 6000;

fn main() {
    let mut braced = String::new();
    let mut tuple = String::new();
    for i in 0..FIELDS {
        write!(braced, "pub f{i}: u8, ").unwrap();
        tuple.push_str("pub u8, ");
    }
    let source = format!(
        "pub const WIDE_FIELDS: usize = {FIELDS};\n\
         #[derive(Serialize, Default)]\npub struct WideBraced {{ {braced} }}\n\
         #[derive(Serialize, Default)]\npub struct WideTuple({tuple});\n"
    );
    let out = std::path::Path::new(&std::env::var("OUT_DIR").unwrap()).join("wide.rs");
    std::fs::write(out, source).unwrap();
    println!("cargo:rerun-if-changed=build.rs");
}
