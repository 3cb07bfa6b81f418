#pragma once
// QuvUserData: the record a user owns: its flags and name, the user node's
// root, the "origin" transform, one tracker per transform name, the user
// data blocks, and the buffer of the last saved state.
//
// The user-state record (what saveState writes and loadState reads): a u32
// tracker count; per tracker in ascending byte order of the names: u32 name
// length + 1, the name and a zero byte, position x, y, z and orientation
// x, y, z, w as floats (engine frame); a u32 data count; per block in
// ascending byte order of the keys: u32 key length + 1, the key and a zero
// byte, u32 block length and the block. All little-endian, no gaps.

#include "render/QuvUserTracker.h"
#include "render/QuvUserTransform.h"

#include <osg/Group>
#include <osg/ref_ptr>

#include <map>
#include <string>
#include <vector>

class QuvUserData
{
public:
    using Trackers = std::map<std::string, osg::ref_ptr<QuvUserTracker>>;
    using Blocks = std::map<std::string, std::vector<unsigned char>>;

    // Flags bit 0: a tracker asked for by name is made when missing. A new
    // "origin" transform (not yet named: getOrCreateTracker names it).
    QuvUserData(unsigned flags, const std::string& name, osg::Group* root);
    // Clears the owner of every tracker, then releases the maps.
    ~QuvUserData();
    QuvUserData(const QuvUserData&) = delete;
    QuvUserData& operator=(const QuvUserData&) = delete;

    unsigned getFlags() const { return _flags; }
    const std::string& getName() const { return _name; }
    // The transform named "origin".
    QuvUserTransform* getOrigin() const { return _origin.get(); }
    // The trackers by name (never an empty reference).
    const Trackers& getTrackers() const { return _trackers; }

    // The tracker of the name, made when missing: "origin" drives the origin
    // transform, any other name a new transform below it (named so, dynamic).
    // Null for an empty name.
    QuvUserTracker* getOrCreateTracker(const std::string& name);
    // getOrCreateTracker with flags bit 0; otherwise the tracker of the name or null.
    QuvUserTracker* getTracker(const std::string& name);
    // A null source erases the name's tracker (which then no longer belongs
    // to this record) and returns null; otherwise the name's tracker (made
    // when missing; null for an empty name) takes the source and mode.
    QuvUserTracker* setTracker(const std::string& name, quv::Linkable* source, int mode);
    // Every tracker, in name order, writes its pose into its transform.
    void updateTrackers();
    // Erases every entry that holds the tracker.
    void eraseTracker(const QuvUserTracker* tracker);

    // Writes the record into the state buffer; the buffer's bytes (valid
    // until the next save or the user's end) and their number.
    const unsigned char* saveState(unsigned& size);
    // Applies a record; true when every entry both counts announce was read.
    // What was applied before a stop stays applied.
    bool loadState(const unsigned char* data, unsigned size);

    // Stores a copy of the bytes under the key; null or size 0 erases the key.
    void setData(const std::string& key, const unsigned char* bytes, unsigned size);
    // The stored block and its size; null and 0 when the key is absent.
    const unsigned char* getData(const std::string& key, unsigned& size) const;

private:
    unsigned _flags;
    std::string _name;
    osg::ref_ptr<osg::Group> _root;
    osg::ref_ptr<QuvUserTransform> _origin;
    Trackers _trackers;
    Blocks _data;
    std::vector<unsigned char> _stateBuffer;
};
