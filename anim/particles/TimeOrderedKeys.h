#pragma once
// Insertion into a list of keys kept in strictly increasing time, shared by
// the curves and gradients of particle values.

#include <cstddef>
#include <vector>

namespace quv {

// Inserts the key before the first later key, overwrites the key of the same
// time, or appends it. Returns the key's index.
template <typename KeyType>
std::size_t insertInTimeOrder(std::vector<KeyType>& keys, const KeyType& key)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time == key.time) {
            keys[i] = key;
            return i;
        }
        if (keys[i].time > key.time) {
            keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), key);
            return i;
        }
    }
    keys.push_back(key);
    return keys.size() - 1;
}

} // namespace quv
