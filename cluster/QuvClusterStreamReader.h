#pragma once
// QuvClusterStreamReader: cuts the byte stream of a cluster connection into
// records. Both directions share one framing: a fixed header holding at a
// fixed offset a uint32 length L, then, when L is not 0, L body bytes of
// which the last is the NUL. Bytes arrive in whatever pieces the socket
// gives; a record comes out only once it is whole. A length above the limit
// is refused before anything is allocated for it: the peer is then treated
// as lost.

#include <cstddef>
#include <cstdint>
#include <vector>

class QuvClusterStreamReader
{
public:
    // The largest body a peer may announce (its NUL not counted).
    static constexpr std::size_t LIMIT = std::size_t(64) << 20;

    enum Result
    {
        NEED_MORE, // no whole record yet
        RECORD,    // header() and body() hold the next record
        REFUSED,   // the next record announced more than LIMIT bytes; the stream is unusable
    };

    QuvClusterStreamReader(std::size_t headerSize, std::size_t lengthOffset);

    // Adds received bytes. Invalidates what header() and body() point to.
    void append(const unsigned char* data, std::size_t size);
    // Takes the next whole record off the stream; REFUSED again on every call
    // once a record was refused.
    Result next();

    // The header of the record next() returned.
    const unsigned char* header() const { return _buffer.data() + _header; }
    // Its body without the NUL, followed by a zero byte whatever the peer
    // sent in its place; "" when the record has none.
    const char* body() const;
    // The body's size without the NUL; 0 when the record has none.
    std::size_t bodySize() const { return _bodySize; }
    // The length field of the refused record.
    std::size_t refusedLength() const { return _refusedLength; }
    // Bytes received and not yet taken as a record.
    std::size_t pending() const { return _buffer.size() - _start; }

private:
    std::size_t _headerSize;
    std::size_t _lengthOffset;
    std::vector<unsigned char> _buffer;
    std::size_t _start = 0; // first byte not taken yet
    std::size_t _header = 0;
    std::size_t _bodySize = 0;
    bool _hasBody = false;
    bool _refused = false;
    std::size_t _refusedLength = 0;
};
