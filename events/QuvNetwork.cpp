#include "events/QuvNetwork.h"

#include <osg/Notify>

QuvNetwork::QuvNetwork(unsigned short port)
{
    _sender.setBlock(false);
    _sender.setPort(port);
}

QuvNetwork::~QuvNetwork() { _sender.close(); }

bool QuvNetwork::open(const char* host, bool broadcast)
{
    _sender.close();
    if (!QuvSocket::InitWinSock())
        return false;
    if (!_sender.setAddress(host, broadcast))
        return false;
    return _sender.init();
}

void QuvNetwork::send(const char* data, unsigned length)
{
    if (!_sender.send(data, length))
        osg::notify(osg::FATAL) << "** ERROR: Failed to send network message (" << QuvSocket::GetLastErrorString()
                                << ")" << std::endl;
}
