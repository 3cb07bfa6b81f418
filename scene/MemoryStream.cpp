#include "scene/MemoryStream.h"

MemoryStreamBuffer::MemoryStreamBuffer(const char* bytes, std::size_t length)
{
    // The get area never writes: const is only cast away to satisfy streambuf.
    char* begin = const_cast<char*>(bytes);
    setg(begin, begin, begin + length);
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                         std::ios_base::openmode which)
{
    if (!(which & std::ios_base::in))
        return pos_type(off_type(-1));
    off_type base = 0;
    if (direction == std::ios_base::cur)
        base = gptr() - eback();
    else if (direction == std::ios_base::end)
        base = egptr() - eback();
    const off_type target = base + offset;
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

MemoryInputStream::MemoryInputStream(const char* bytes, std::size_t length)
    : std::istream(nullptr), _buffer(bytes, length)
{
    rdbuf(&_buffer);
}
