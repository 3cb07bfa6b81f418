#include "cluster/QuvClusterStreamReader.h"

#include "cluster/QuvClusterBytes.h"

QuvClusterStreamReader::QuvClusterStreamReader(std::size_t headerSize, std::size_t lengthOffset)
    : _headerSize(headerSize), _lengthOffset(lengthOffset)
{
}

void QuvClusterStreamReader::append(const unsigned char* data, std::size_t size)
{
    // Dropping the taken records only here keeps next() from moving memory
    // once per record of a large batch.
    if (_start > 0)
    {
        _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(_start));
        _start = 0;
    }
    _buffer.insert(_buffer.end(), data, data + size);
}

QuvClusterStreamReader::Result QuvClusterStreamReader::next()
{
    if (_refused)
        return REFUSED;
    if (pending() < _headerSize)
        return NEED_MORE;
    std::size_t length = quv::wire::getU32(_buffer.data() + _start + _lengthOffset);
    if (length > LIMIT + 1)
    {
        _refused = true;
        _refusedLength = length;
        return REFUSED;
    }
    if (pending() < _headerSize + length)
        return NEED_MORE;
    _header = _start;
    _hasBody = length > 0;
    _bodySize = _hasBody ? length - 1 : 0;
    if (_hasBody)
        _buffer[_start + _headerSize + _bodySize] = 0;
    _start += _headerSize + length;
    return RECORD;
}

const char* QuvClusterStreamReader::body() const
{
    if (!_hasBody)
        return "";
    return reinterpret_cast<const char*>(_buffer.data() + _header + _headerSize);
}
