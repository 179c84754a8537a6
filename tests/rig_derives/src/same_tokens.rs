//! Two token streams compared as the compiler holds them: kinds, texts,
//! spacing, delimiters, literal forms and spans.

use proc_macro::{Span, TokenStream, TokenTree};

/// Where `a` and `b` first differ, said with the tokens around it.
pub fn first_difference(a: &TokenStream, b: &TokenStream) -> Option<String> {
    let mut path = Vec::new();
    compare(a, b, &mut path)
}

fn compare(a: &TokenStream, b: &TokenStream, path: &mut Vec<String>) -> Option<String> {
    let a: Vec<TokenTree> = a.clone().into_iter().collect();
    let b: Vec<TokenTree> = b.clone().into_iter().collect();
    for i in 0..a.len().max(b.len()) {
        let (Some(x), Some(y)) = (a.get(i), b.get(i)) else {
            return Some(format!(
                "{}: {} tokens against {}",
                path.join(" > "),
                a.len(),
                b.len()
            ));
        };
        let here = || format!("{} #{i}", path.join(" > "));
        let differ = |what: &str| Some(format!("{}: {what}: `{x}` against `{y}`", here()));
        if span_of(x) != span_of(y) {
            return differ(&format!("spans {} and {}", span_of(x), span_of(y)));
        }
        match (x, y) {
            (TokenTree::Group(g), TokenTree::Group(h)) => {
                if g.delimiter() != h.delimiter() {
                    return differ("delimiters");
                }
                if span_text(g.span_open()) != span_text(h.span_open())
                    || span_text(g.span_close()) != span_text(h.span_close())
                {
                    return differ("delimiter spans");
                }
                path.push(format!("#{i} {:?}", g.delimiter()));
                if let Some(found) = compare(&g.stream(), &h.stream(), path) {
                    return Some(found);
                }
                path.pop();
            }
            (TokenTree::Ident(p), TokenTree::Ident(q)) => {
                if p.to_string() != q.to_string() {
                    return differ("identifiers");
                }
            }
            (TokenTree::Punct(p), TokenTree::Punct(q)) => {
                if p.as_char() != q.as_char() || p.spacing() != q.spacing() {
                    return differ("punctuation");
                }
            }
            (TokenTree::Literal(p), TokenTree::Literal(q)) => {
                if p.to_string() != q.to_string() {
                    return differ("literals");
                }
            }
            _ => return differ("kinds"),
        }
    }
    None
}

fn span_of(tree: &TokenTree) -> String {
    span_text(tree.span())
}

/// Spans have no equality a proc macro can use; their debug form names the
/// place and the expansion they belong to.
fn span_text(span: Span) -> String {
    format!("{span:?}")
}
