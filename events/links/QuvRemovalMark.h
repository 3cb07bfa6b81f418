#pragma once
// QuvRemovalMark: marks an object as being removed for the lifetime of the
// mark. Removing a link or linkable first unlinks it, and unlinking removes
// what reads from or stands for it, which unlinks those in turn; a link that
// reads itself, two links that read each other, or a proxy over a link that
// reads the proxy would recurse without end. Quv::Linkable_Unlink skips
// marked objects, so each object is removed once. Main thread only.

namespace quv {
class Object;
} // namespace quv

class QuvRemovalMark
{
public:
    // Marks the object unless it is marked already.
    explicit QuvRemovalMark(const quv::Object* object);
    // Clears the mark this one set.
    ~QuvRemovalMark();
    QuvRemovalMark(const QuvRemovalMark&) = delete;
    QuvRemovalMark& operator=(const QuvRemovalMark&) = delete;

    // False when the object was already marked: a removal of it is under way.
    bool owns() const { return _owns; }
    // Whether a removal of the object is under way.
    static bool isMarked(const quv::Object* object);

private:
    const quv::Object* _object;
    bool _owns;
};
