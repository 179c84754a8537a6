struct N(u8);
