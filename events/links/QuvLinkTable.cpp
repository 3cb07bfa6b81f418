#include "events/links/QuvLinkTable.h"

#include <algorithm>

void QuvLinkTable::add(int face, int headBone, int kind, int neckBone, bool keep)
{
    if (!keep)
        remove(face, kind);
    _entries.push_back(Entry{face, headBone, kind, neckBone});
}

void QuvLinkTable::remove(int face, int kind)
{
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [face, kind](const Entry& e) { return e.face == face && e.kind == kind; }),
                   _entries.end());
}
