#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "events/QuvMailboxHandler.h"
#include "events/QuvNetwork.h"
#include "events/QuvNetworkHandler.h"
#include "platform/net/NetNames.h"

#include <osg/Notify>

#include <string>

namespace {

QuvNetwork* findNetwork(int id) { return engineState().networkSenders.get(id); }

} // namespace

int Quv::AddNetwork(const char* host, bool broadcast)
{
    osg::ref_ptr<QuvNetwork> network = new QuvNetwork(static_cast<unsigned short>(engineState().defaultNetworkPort));
    if (!network->open(host, broadcast))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to connect to '" << (host ? host : "255.255.255.255") << "'"
                                << std::endl;
        return -1;
    }
    ResourceContext_AddResource(network.get());
    return engineState().networkSenders.addObject(network.get());
}

bool Quv::Network_Remove(int id) { return quvRemoveFromTable(*this, engineState().networkSenders, id); }

void Quv::Network_Send(int id, const char* data, unsigned length)
{
    if (QuvNetwork* network = findNetwork(id))
        network->send(data, length);
}

void Quv::Network_SetPort(int id, int port)
{
    if (QuvNetwork* network = findNetwork(id))
        network->setPort(static_cast<unsigned short>(port));
}

void Quv::Network_ListenPort(int port, bool listen)
{
    QuvEngineState& s = engineState();
    if (listen)
    {
        if (s.networkHandler)
            s.networkHandler->listenPort(port);
        else
            s.listenPorts.insert(port);
        return;
    }
    s.listenPorts.erase(port);
    if (s.networkHandler)
        s.networkHandler->closePort(port);
}

const char* Quv::Network_GetComputerName()
{
    static std::string name;
    if (name.empty())
    {
        QuvSocket::InitWinSock();
        name = quv::net::computerName();
    }
    return name.c_str();
}

const char* Quv::Network_GetComputerIPAddress()
{
    static std::string address;
    if (address.empty())
    {
        const std::uint32_t found = QuvSocket::GetAddressFromName(Network_GetComputerName());
        if (found != 0)
            address = QuvSocket::GetAddressString(found);
    }
    return address.c_str();
}

void Quv::Network_Update(const quv::Event&)
{
    QuvEngineState& s = engineState();
    if (s.networkHandler)
        s.networkHandler->update();
    if (s.mailboxHandler)
        s.mailboxHandler->update();
}
