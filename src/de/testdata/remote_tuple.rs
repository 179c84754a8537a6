#[kavro(remote = "other::Pair")] pub struct PairDef(u8, u8);
