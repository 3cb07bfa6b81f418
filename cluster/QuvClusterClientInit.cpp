#include "cluster/QuvClusterClientInit.h"

#include "cluster/QuvClusterBytes.h"

using namespace quv::wire;
using Info = QuvClusterClientInfo;
using Init = QuvClusterClientInit;

static_assert(follows(Info::OFFSET_SWITCHES, 4, Info::OFFSET_REPRESENTATION));
static_assert(follows(Info::OFFSET_REPRESENTATION, 4, Info::OFFSET_COLOUR));
static_assert(follows(Info::OFFSET_COLOUR, 4, Info::OFFSET_NAME));
static_assert(follows(Info::OFFSET_NAME, Info::NAME_BYTES, Info::SIZE));
static_assert(follows(Init::OFFSET_FLAGS, 4, Init::OFFSET_INDEX));
static_assert(follows(Init::OFFSET_INDEX, 4, Init::OFFSET_VERSION));
static_assert(follows(Init::OFFSET_VERSION, Init::VERSION_BYTES, Init::OFFSET_INFO));
static_assert(follows(Init::OFFSET_INFO, Info::SIZE, Init::SIZE));

void QuvClusterClientInfo::encode(unsigned char* out) const
{
    putU32(out + OFFSET_SWITCHES, observerSwitches);
    putU32(out + OFFSET_REPRESENTATION, representation);
    putU32(out + OFFSET_COLOUR, colour);
    putText(out + OFFSET_NAME, NAME_BYTES, displayName);
}

QuvClusterClientInfo QuvClusterClientInfo::decode(const unsigned char* in)
{
    Info info;
    info.observerSwitches = getU32(in + OFFSET_SWITCHES);
    info.representation = getU32(in + OFFSET_REPRESENTATION);
    info.colour = getU32(in + OFFSET_COLOUR);
    info.displayName = getText(in + OFFSET_NAME, NAME_BYTES);
    return info;
}

void QuvClusterClientInit::encode(unsigned char* out) const
{
    putU32(out + OFFSET_FLAGS, flags);
    putU32(out + OFFSET_INDEX, clientIndex);
    putText(out + OFFSET_VERSION, VERSION_BYTES, version);
    info.encode(out + OFFSET_INFO);
}

bool QuvClusterClientInit::decode(const unsigned char* in, std::size_t size, QuvClusterClientInit& init)
{
    if (size != SIZE)
        return false;
    init.flags = getU32(in + OFFSET_FLAGS);
    init.clientIndex = getU32(in + OFFSET_INDEX);
    init.version = getText(in + OFFSET_VERSION, VERSION_BYTES);
    init.info = Info::decode(in + OFFSET_INFO);
    return true;
}

bool QuvClusterClientInit::versionMatches(const unsigned char* in, const char* version)
{
    std::size_t length = std::strlen(version);
    return length < VERSION_BYTES && std::memcmp(in + OFFSET_VERSION, version, length + 1) == 0;
}
