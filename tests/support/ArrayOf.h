#pragma once
// Scene-graph arrays written out in a test: OpenSceneGraph's arrays take no
// initializer list.

#include <osg/Array>

#include <algorithm>
#include <initializer_list>

namespace quvtest {

// A new array holding the values in order.
template <class ArrayType>
ArrayType* arrayOf(std::initializer_list<typename ArrayType::ElementDataType> values)
{
    return new ArrayType(static_cast<unsigned>(values.size()), values.begin());
}

// A new array of n copies of the value.
template <class ArrayType>
ArrayType* filledArray(unsigned n, const typename ArrayType::ElementDataType& value)
{
    auto* array = new ArrayType(n);
    std::fill(array->begin(), array->end(), value);
    return array;
}

} // namespace quvtest
