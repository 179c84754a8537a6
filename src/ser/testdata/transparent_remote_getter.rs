#[kavro(remote = "other::Meters", transparent)]
struct MetersDef(#[kavro(getter = "other::Meters::value")] u32);
