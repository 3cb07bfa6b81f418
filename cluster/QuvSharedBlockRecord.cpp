#include "cluster/QuvSharedBlockRecord.h"

#include "cluster/QuvClusterBytes.h"

using namespace quv::wire;
using B = QuvSharedBlockRecord;

static_assert(follows(B::OFFSET_PORT, 2, B::OFFSET_PAD));
static_assert(follows(B::OFFSET_PAD, 2, B::OFFSET_FLAGS));
static_assert(follows(B::OFFSET_FLAGS, 4, B::OFFSET_CLIENT_COUNT));
static_assert(follows(B::OFFSET_CLIENT_COUNT, 4, B::OFFSET_CLIENT_INDEX));
static_assert(follows(B::OFFSET_CLIENT_INDEX, 4, B::OFFSET_POSITION));
static_assert(follows(B::OFFSET_POSITION, 4, B::OFFSET_MASTER_ADDRESS));
static_assert(follows(B::OFFSET_MASTER_ADDRESS, 4, B::OFFSET_CLIENT_ADDRESSES));
static_assert(follows(B::OFFSET_CLIENT_ADDRESSES, 4 * B::MAX_CLIENTS, B::OFFSET_CLIENT_NAMES));
static_assert(follows(B::OFFSET_CLIENT_NAMES, 2 * B::NAME_UNITS * B::MAX_CLIENTS, B::OFFSET_OBSERVER_FILE));
static_assert(follows(B::OFFSET_OBSERVER_FILE, 2 * B::OBSERVER_FILE_UNITS, B::OFFSET_EXCLUSIONS));
static_assert(follows(B::OFFSET_EXCLUSIONS, B::EXCLUSIONS_BYTES, B::OFFSET_INFO));
static_assert(follows(B::OFFSET_INFO, QuvClusterClientInfo::SIZE, B::OFFSET_CONNECT_TIMEOUT));
static_assert(follows(B::OFFSET_CONNECT_TIMEOUT, 4, B::OFFSET_FRAME_TIMEOUT));
static_assert(follows(B::OFFSET_FRAME_TIMEOUT, 4, B::OFFSET_SYNC_TIMEOUT));
static_assert(follows(B::OFFSET_SYNC_TIMEOUT, 4, B::OFFSET_PAD2));
static_assert(follows(B::OFFSET_PAD2, 4, B::OFFSET_PROCESS));
static_assert(follows(B::OFFSET_PROCESS, 8, B::OFFSET_MASTER_PID));
static_assert(follows(B::OFFSET_MASTER_PID, 4, B::OFFSET_TAIL));
static_assert(follows(B::OFFSET_TAIL, 4, B::SIZE));

const char* QuvSharedBlockRecord::masterBlockName() { return "Quvane5_x64ClusterMasterSharedMem"; }

std::string QuvSharedBlockRecord::clientBlockName(long pid)
{
    return "Quvane5ClusterClientSharedMem_" + std::to_string(pid);
}

QuvSharedBlockRecord QuvSharedBlockRecord::launchedClient(const QuvClusterLaunchPacket& packet,
                                                          std::uint32_t masterAddress, unsigned index, unsigned position)
{
    B record;
    record.flags = FLAG_VALID | (packet.flags & (QuvClusterLaunchPacket::FLAG_SYNC | QuvClusterLaunchPacket::FLAG_GPU_SYNC));
    record.port = packet.port;
    record.clientIndex = index;
    record.position = position;
    record.masterAddress = masterAddress;
    record.clientNames[0] = packet.computerName;
    record.connectTimeout = packet.connectTimeout;
    record.frameTimeout = packet.frameTimeout;
    record.syncTimeout = packet.syncTimeout;
    return record;
}

void QuvSharedBlockRecord::encode(unsigned char* out) const
{
    std::memset(out, 0, SIZE);
    putI16(out + OFFSET_PORT, port);
    putU32(out + OFFSET_FLAGS, flags);
    putU32(out + OFFSET_CLIENT_COUNT, clientCount);
    putU32(out + OFFSET_CLIENT_INDEX, clientIndex);
    putU32(out + OFFSET_POSITION, position);
    putAddress(out + OFFSET_MASTER_ADDRESS, masterAddress);
    for (std::size_t i = 0; i < MAX_CLIENTS; ++i)
    {
        putAddress(out + OFFSET_CLIENT_ADDRESSES + 4 * i, clientAddresses[i]);
        putWide(out + OFFSET_CLIENT_NAMES + 2 * NAME_UNITS * i, NAME_UNITS, clientNames[i]);
    }
    putWide(out + OFFSET_OBSERVER_FILE, OBSERVER_FILE_UNITS, observerFile);
    putText(out + OFFSET_EXCLUSIONS, EXCLUSIONS_BYTES, exclusionPatterns);
    info.encode(out + OFFSET_INFO);
    putU32(out + OFFSET_CONNECT_TIMEOUT, connectTimeout);
    putU32(out + OFFSET_FRAME_TIMEOUT, frameTimeout);
    putU32(out + OFFSET_SYNC_TIMEOUT, syncTimeout);
    putU64(out + OFFSET_PROCESS, process);
    putU32(out + OFFSET_MASTER_PID, masterPid);
}

QuvSharedBlockRecord QuvSharedBlockRecord::decode(const unsigned char* in)
{
    B block;
    block.port = getI16(in + OFFSET_PORT);
    block.flags = getU32(in + OFFSET_FLAGS);
    block.clientCount = getU32(in + OFFSET_CLIENT_COUNT);
    block.clientIndex = getU32(in + OFFSET_CLIENT_INDEX);
    block.position = getU32(in + OFFSET_POSITION);
    block.masterAddress = getAddress(in + OFFSET_MASTER_ADDRESS);
    for (std::size_t i = 0; i < MAX_CLIENTS; ++i)
    {
        block.clientAddresses[i] = getAddress(in + OFFSET_CLIENT_ADDRESSES + 4 * i);
        block.clientNames[i] = getWide(in + OFFSET_CLIENT_NAMES + 2 * NAME_UNITS * i, NAME_UNITS);
    }
    block.observerFile = getWide(in + OFFSET_OBSERVER_FILE, OBSERVER_FILE_UNITS);
    block.exclusionPatterns = getText(in + OFFSET_EXCLUSIONS, EXCLUSIONS_BYTES);
    block.info = QuvClusterClientInfo::decode(in + OFFSET_INFO);
    block.connectTimeout = getU32(in + OFFSET_CONNECT_TIMEOUT);
    block.frameTimeout = getU32(in + OFFSET_FRAME_TIMEOUT);
    block.syncTimeout = getU32(in + OFFSET_SYNC_TIMEOUT);
    block.process = getU64(in + OFFSET_PROCESS);
    block.masterPid = getU32(in + OFFSET_MASTER_PID);
    return block;
}

bool QuvSharedBlockRecord::holdsConfiguration(const unsigned char* in)
{
    return (getU32(in + OFFSET_FLAGS) & FLAG_VALID) != 0;
}
