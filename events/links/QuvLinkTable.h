#pragma once
// QuvLinkTable: the per-context table of face-to-avatar links.
// Stand-in: the entries are not built yet.

#include "core/Referenced.h"

class QuvLinkTable : public quv::Referenced
{
};
