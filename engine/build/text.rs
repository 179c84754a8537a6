//! The few text searches the script makes, by hand: the standard library's
//! substring search and number parsing are generic code that the script's
//! compile generates anew (together they were a fourteenth of what it
//! compiled), and these texts are short.

/// Where `needle` first occurs in `text`.
pub fn find(text: &str, needle: &str) -> Option<usize> {
    let (text, needle) = (text.as_bytes(), needle.as_bytes());
    if needle.len() > text.len() {
        return None;
    }
    for at in 0..=text.len() - needle.len() {
        if &text[at..at + needle.len()] == needle {
            return Some(at);
        }
    }
    None
}

/// A number written in decimal digits alone.
pub fn parse_decimal(text: &str) -> Option<u64> {
    if text.is_empty() {
        return None;
    }
    let mut value: u64 = 0;
    for &byte in text.as_bytes() {
        if !byte.is_ascii_digit() {
            return None;
        }
        value = value.checked_mul(10)?.checked_add(u64::from(byte - b'0'))?;
    }
    Some(value)
}
