#pragma once
// QuvWindowMessageRegistry: the handlers subscribed to native window messages.
// Stand-in: nobody can subscribe yet, so the registry is empty.

class QuvWindowMessageRegistry
{
public:
    // The process-wide registry, made on first use.
    static QuvWindowMessageRegistry& get();
};
