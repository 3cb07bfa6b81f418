#pragma once
// QuvTextNodeInterface: the mix-in through which text nodes and text-bearing
// widgets share their font and typesetting settings; the node's text
// operations reach it by run-time type.
// Stand-in: the settings record and the operations are not built yet.

class QuvTextNodeInterface
{
public:
    virtual ~QuvTextNodeInterface() = default;
};
