#pragma once
// QuvLinkableCallbackSource: mix-in of linkables that can be link destinations
// (nodes, views, uniforms, ...). Readers call notifyRead before they read the
// linkable's state, so that the links driving it are evaluated first and the
// value read is current.
// Stand-in: link registration is not built yet, so no link is ever notified.

class QuvLinkableCallbackSource
{
public:
    virtual ~QuvLinkableCallbackSource() = default;

    // Evaluates every link registered with this source once; nothing while no
    // link is registered or while a notification of this source is running.
    void notifyRead() {}
};
