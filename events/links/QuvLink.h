#pragma once
// QuvLink: drives one linkable from another (object type 12).
// Stand-in: the link behaviour is not built yet.

#include "core/Linkable.h"

class QuvLink : public quv::Linkable
{
public:
    int GetObjectType() const override { return 12; }
    int getLinkableType() const override { return 19; }
};
