#pragma once
// QuvLinkTable: the per-context table of face-to-avatar links, made with the
// context. Each entry is four ids {face node, head bone, kind, neck bone};
// the link step of every frame serves the entries of kind 0 in table order.

#include "core/Referenced.h"

#include <vector>

class QuvLinkTable : public quv::Referenced
{
public:
    struct Entry
    {
        int face;
        int headBone;
        int kind;
        int neckBone;
        bool operator==(const Entry& o) const
        {
            return face == o.face && headBone == o.headBone && kind == o.kind && neckBone == o.neckBone;
        }
    };

    // Appends the entry; unless keep is set, the entries with the same face
    // and kind go first.
    void add(int face, int headBone, int kind, int neckBone, bool keep);
    // Removes the entries of the face with the kind.
    void remove(int face, int kind);
    // Empties the table.
    void clear() { _entries.clear(); }
    // The entries in table order.
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};
