/// outer "doc"
//! inner
/** block /* nested */ */
/*! inner block */
//// plain
/*** plain */ x /* a /* b */ c */ y
