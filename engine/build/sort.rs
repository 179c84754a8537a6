//! Ordering the few dozen paths and jobs this script handles.
//!
//! The standard library's sorts are generic code of their own for every
//! type and order they sort by: with the ordered set this script used for
//! its inputs, they were a quarter of the code it compiles to and a tenth of
//! its compile time, which every C++ compile of the engine waits for.
//! Insertion sort, through one comparison by reference, is code enough for
//! lists this short; a list gathered from many repeats is kept sorted as it
//! grows instead (insertion-sorting the 770 paths of the engine's inputs
//! took 15 ms of the script's run, the standard sort under 1 ms).

use std::cmp::Ordering;

/// Sorts `items` by `order`, keeping equal items in the order they came.
pub fn sort_by<T>(items: &mut [T], order: &dyn Fn(&T, &T) -> Ordering) {
    for next in 1..items.len() {
        let mut at = next;
        while at > 0 && order(&items[at - 1], &items[at]) == Ordering::Greater {
            items.swap(at - 1, at);
            at -= 1;
        }
    }
}

/// Puts `item` where it keeps `items` sorted, unless it is there already.
pub fn insert_unique<T: Ord>(items: &mut Vec<T>, item: T) {
    if let Err(at) = items.binary_search(&item) {
        items.insert(at, item);
    }
}
