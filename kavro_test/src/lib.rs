//! Checks serializer and deserializer calls against expected token sequences.
