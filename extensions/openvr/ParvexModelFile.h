#pragma once
// Writing a scene graph as an in-memory "osgb" model file marked as being in
// the engine's frame already.

#include <osg/Node>

#include <vector>

namespace parvexmodel {

// The user object by which the engine's model loader knows a model that is
// in its own frame already (it applies no axis conversion to it).
constexpr const char* kExportMarker = "__QUVANE_EXPORT__";

// Adds the engine's export marker to the root's user objects.
void markAsExported(osg::Node& root);

// The root written by the "osgb" writer with its images inside; false (and
// bytes untouched) without the writer or when the write is not reported saved.
bool writeOsgb(const osg::Node& root, std::vector<char>& bytes);

} // namespace parvexmodel
