#pragma once
// quv::any: a holder of one value of any copyable type, or of nothing.
//
// Typed access matches the held type exactly: an int is not read as a float,
// a Derived* is not read as a Base*. holderValue<T>() returns null on a
// mismatch; any_cast<T>(const any&) throws quv::bad_any_cast.
//
// Every type the engine stores (bool, int, unsigned, float, const char* and
// object pointers) fits in one word and sits in place; larger types are
// allocated.

#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace quv {

class bad_any_cast : public std::bad_cast
{
public:
    const char* what() const noexcept override { return "quv::bad_any_cast"; }
};

namespace any_detail {

// Marker type of an empty holder.
struct empty {};

using Storage = std::aligned_storage_t<sizeof(void*), alignof(void*)>;

template <typename T>
constexpr bool fitsInPlace = sizeof(T) <= sizeof(Storage) && alignof(T) <= alignof(Storage)
                             && std::is_nothrow_copy_constructible_v<T>;

struct Table
{
    const std::type_info& (*type)();
    void (*destroy)(Storage&);
    void (*clone)(const Storage& from, Storage& to);
    // Moves the value into raw storage and leaves the source as raw storage.
    void (*move)(Storage& from, Storage& to);
    const void* (*get)(const Storage&);
};

template <typename T, bool InPlace = fitsInPlace<T>>
struct Ops;

template <typename T>
struct Ops<T, true>
{
    static const std::type_info& type() { return typeid(T); }
    static void destroy(Storage& s) { reinterpret_cast<T*>(&s)->~T(); }
    static void clone(const Storage& from, Storage& to) { new (&to) T(*reinterpret_cast<const T*>(&from)); }
    static void move(Storage& from, Storage& to)
    {
        clone(from, to);
        destroy(from);
    }
    static const void* get(const Storage& s) { return &s; }
    static void store(Storage& s, const T& v) { new (&s) T(v); }
};

template <typename T>
struct Ops<T, false>
{
    static T*& ptr(Storage& s) { return *reinterpret_cast<T**>(&s); }
    static T* ptr(const Storage& s) { return *reinterpret_cast<T* const*>(&s); }
    static const std::type_info& type() { return typeid(T); }
    static void destroy(Storage& s) { delete ptr(s); }
    static void clone(const Storage& from, Storage& to) { ptr(to) = new T(*ptr(from)); }
    static void move(Storage& from, Storage& to) { ptr(to) = ptr(from); }
    static const void* get(const Storage& s) { return ptr(s); }
    static void store(Storage& s, const T& v) { ptr(s) = new T(v); }
};

template <typename T>
const Table* tableFor()
{
    static const Table table{&Ops<T>::type, &Ops<T>::destroy, &Ops<T>::clone, &Ops<T>::move,
                             &Ops<T>::get};
    return &table;
}

template <>
inline const Table* tableFor<empty>()
{
    static const Table table{[]() -> const std::type_info& { return typeid(empty); },
                             [](Storage&) {}, [](const Storage&, Storage&) {},
                             [](Storage&, Storage&) {},
                             [](const Storage&) -> const void* { return nullptr; }};
    return &table;
}

} // namespace any_detail

class any
{
public:
    any() : _table(any_detail::tableFor<any_detail::empty>()) {}
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, any>>>
    any(const T& value) : _table(any_detail::tableFor<T>())
    {
        any_detail::Ops<T>::store(_storage, value);
    }
    any(const any& other) : _table(other._table) { _table->clone(other._storage, _storage); }
    any(any&& other) noexcept : any() { swap(other); }
    any& operator=(any other) noexcept
    {
        swap(other);
        return *this;
    }
    ~any() { _table->destroy(_storage); }

    void swap(any& other) noexcept
    {
        any_detail::Storage held;
        _table->move(_storage, held);
        other._table->move(other._storage, _storage);
        _table->move(held, other._storage);
        std::swap(_table, other._table);
    }

    // True when the holder holds nothing.
    bool empty() const { return _table == any_detail::tableFor<any_detail::empty>(); }
    // The held type, typeid(any_detail::empty) when empty.
    const std::type_info& type() const { return _table->type(); }

    // The held value when its type is exactly T, else null.
    template <typename T>
    const T* holderValue() const
    {
        if (_table->type() != typeid(T))
            return nullptr;
        return static_cast<const T*>(_table->get(_storage));
    }

private:
    const any_detail::Table* _table;
    any_detail::Storage _storage;
};

// The held value when its type is exactly T, else null.
template <typename T>
const T* any_cast(const any* holder)
{
    return holder ? holder->template holderValue<T>() : nullptr;
}

// The held value; throws bad_any_cast when the type is not exactly T.
template <typename T>
T any_cast(const any& holder)
{
    const T* value = holder.template holderValue<T>();
    if (!value)
        throw bad_any_cast();
    return *value;
}

} // namespace quv
