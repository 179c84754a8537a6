struct E {}
