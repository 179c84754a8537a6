//! Stand-in for the `kavro` serialization runtime.
