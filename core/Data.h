#pragma once
// quv::Data: the engine's record of named values, the argument record of every
// plug-in and extension call and the base of every event.
//
// Keys are ordered byte-wise. The engine writes with insert-if-absent
// (insertValue): a value the caller already put under a key stays. Values that
// are pointers are not followed: the record owns no pointee, and text is held
// as the writer's const char*.

#include "core/Any.h"

#include <map>
#include <string>

namespace quv {

class Data
{
public:
    using ValueMap = std::map<std::string, any>;

    Data() = default;
    Data(const Data&) = default;
    Data& operator=(const Data&) = default;
    virtual ~Data() = default;

    // Adds the value unless the key is already present; true when it was added.
    template <typename T>
    bool insertValue(const std::string& key, const T& value)
    {
        return values.emplace(key, any(value)).second;
    }
    // Stores the value, replacing what the key held.
    template <typename T>
    void setValue(const std::string& key, const T& value)
    {
        values[key] = any(value);
    }
    // The value under the key when it holds exactly T, else null.
    template <typename T>
    const T* getValue(const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? nullptr : it->second.template holderValue<T>();
    }
    // The value under the key when it holds exactly T, else the fallback.
    template <typename T>
    T getValueOr(const std::string& key, T fallback) const
    {
        const T* value = getValue<T>(key);
        return value ? *value : fallback;
    }
    // True when the key is present, whatever it holds.
    bool hasValue(const std::string& key) const { return values.count(key) != 0; }
    // Removes the key; true when it was present.
    bool eraseValue(const std::string& key) { return values.erase(key) != 0; }
    // Removes every value.
    void clearValues() { values.clear(); }

    ValueMap values;
};

} // namespace quv
