//! Names the engine archive this workspace built, so that the fixtures, a
//! workspace of their own, link it instead of compiling the engine again.

fn main() {
    let archive = std::env::var("DEP_KAVRO_ENGINE_ARCHIVE").expect("the engine crate publishes its archive");
    println!("cargo:rustc-env=KAVRO_ENGINE_ARCHIVE={archive}");
}
