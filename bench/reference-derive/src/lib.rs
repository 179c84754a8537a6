//! `#[derive(FieldNames)]`: parses the item with syn and emits an impl that
//! lists its field names, the smallest derive that pays for the whole stack.

use proc_macro::TokenStream;
use quote::quote;
use syn::{parse_macro_input, Data, DeriveInput, Fields};

#[proc_macro_derive(FieldNames)]
pub fn derive_field_names(input: TokenStream) -> TokenStream {
    let input = parse_macro_input!(input as DeriveInput);
    let name = &input.ident;
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();
    let names: Vec<String> = match &input.data {
        Data::Struct(data) => field_names(&data.fields),
        Data::Enum(data) => data.variants.iter().map(|v| v.ident.to_string()).collect(),
        Data::Union(data) => data.fields.named.iter().filter_map(|f| f.ident.as_ref()).map(|i| i.to_string()).collect(),
    };
    quote! {
        impl #impl_generics #name #ty_generics #where_clause {
            pub fn field_names() -> &'static [&'static str] {
                &[#(#names),*]
            }
        }
    }
    .into()
}

fn field_names(fields: &Fields) -> Vec<String> {
    match fields {
        Fields::Named(named) => named.named.iter().filter_map(|f| f.ident.as_ref()).map(|i| i.to_string()).collect(),
        Fields::Unnamed(unnamed) => (0..unnamed.unnamed.len()).map(|i| i.to_string()).collect(),
        Fields::Unit => Vec::new(),
    }
}
