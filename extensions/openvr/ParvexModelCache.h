#pragma once
// The model files the extension hands to scripts: device render models and
// the display's hidden-area mesh ("quvane_hidden_mesh"), built from the
// runtime's data as scene graphs and written as in-memory "osgb" files with
// their images inside. Every file written is kept by name for the life of
// the process; a failure keeps nothing, so a later request tries again.
// Requests come from script commands on the thread holding the interpreter
// lock; the cache has no lock of its own.

#include <map>
#include <string>
#include <vector>

namespace osg {
class Node;
}

class ParvexModelCache
{
public:
    using Buffer = std::vector<char>;

    // The reserved name of the hidden-area mesh.
    static constexpr const char* kHiddenMeshName = "quvane_hidden_mesh";

    // The process's cache, made on first use.
    static ParvexModelCache& instance();

    // The cached or newly written file for the name; the empty buffer when the
    // runtime has no such model or the file cannot be written (the runtime
    // failures are reported on the standard error stream).
    const Buffer& modelBuffer(const std::string& name);

    // Drops every cached file (the next request builds again).
    void clear() { _entries.clear(); }

private:
    ParvexModelCache() = default;

    std::map<std::string, Buffer> _entries;
    const Buffer _empty;
};
