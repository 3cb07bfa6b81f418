#pragma once
// Named shared memory between processes of the same user.
//
// An object is a POSIX shared-memory object ("/<safe name>") mapped read-write.
// It is made exclusively (O_EXCL) with mode 0600, so no other user can open
// it; an object that exists is taken only when it belongs to this user, has
// no group or other access bits and passes the size check, so another user
// cannot plant a block for us to read. Whether an existing object is opened,
// replaced (a stale one of a dead process) or refused, and whether the name
// is removed when this side closes, are the caller's choice: names that
// several processes share stay until their owner removes them.

#include <cstddef>
#include <memory>
#include <string>

namespace quv {
namespace ipc {

// What `SharedMemory::open` does when an object of the name exists.
enum class ExistingObject
{
    Open,    // map it (after the owner, mode and size checks)
    Replace, // remove the name and make a new object
    Refuse   // fail
};

// How `SharedMemory::open` checks the size of an object that exists.
enum class SizeCheck
{
    AtLeast, // it may be larger than asked; the asked size is mapped
    Exactly
};

// When the closing side removes the object's name.
enum class UnlinkOnClose
{
    Never,
    IfCreated, // only the side that made the object removes it
    Always
};

struct SharedMemoryOptions
{
    ExistingObject existing = ExistingObject::Open;
    SizeCheck sizeCheck = SizeCheck::AtLeast;
    bool createWhenMissing = true; // false: fail when no object of the name exists
    UnlinkOnClose unlinkOnClose = UnlinkOnClose::IfCreated;
};

class SharedMemory
{
public:
    // Maps the object of that name with the given size, opening or making it
    // as the options say. A made object is zero-filled. Null when the name is
    // too long, the object cannot be made or mapped, or an existing one fails
    // the owner, mode or size check.
    static std::unique_ptr<SharedMemory> open(const std::string& name, std::size_t size,
                                              const SharedMemoryOptions& options = SharedMemoryOptions());
    // Removes the name of this user's object now (mappings stay valid); false
    // when there was none or it cannot be removed.
    static bool unlink(const std::string& name);
    // Whether an object of that name exists that belongs to another user (one
    // this user may not even open counts). Replacing unlinks first, which
    // root may do to any user's object: callers that must refuse another
    // user's name ask this first.
    static bool ownedByOtherUser(const std::string& name);
    // The system's name of the object: "/", `sharedObjectPrefix`, then
    // `safeName` of the name (see RuntimePath.h); empty when that is longer
    // than a file name may be.
    static std::string systemName(const std::string& name);

    // Unmaps the view; removes the name when the options asked for it.
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // The mapped bytes.
    void* data() const { return _data; }
    // The mapped size (the asked one).
    std::size_t size() const { return _size; }
    // Whether this side made the object (rather than opening an existing one).
    bool created() const { return _created; }
    // The system's name of the object.
    const std::string& name() const { return _name; }

private:
    SharedMemory(std::string name, void* data, std::size_t size, bool created, bool unlinkOnClose);

    std::string _name;
    void* _data;
    std::size_t _size;
    bool _created;
    bool _unlinkOnClose;
};

} // namespace ipc
} // namespace quv
