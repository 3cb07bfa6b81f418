#pragma once
// A read-only input stream over bytes the caller owns, read in place (no
// copy). Seeking works, so readers that look back or measure the stream can
// use it. The bytes must outlive the stream.

#include <istream>
#include <streambuf>

class MemoryStreamBuffer : public std::streambuf
{
public:
    MemoryStreamBuffer(const char* bytes, std::size_t length);

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

class MemoryInputStream : public std::istream
{
public:
    MemoryInputStream(const char* bytes, std::size_t length);

private:
    MemoryStreamBuffer _buffer;
};
