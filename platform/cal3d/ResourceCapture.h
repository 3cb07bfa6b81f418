#pragma once
// osgCal3D::ResourceCapture: told of every file the character library opens
// (configuration files, skeletons, meshes, animations, materials, their
// textures), so that a caller can publish what a character needs. Called on
// whichever thread loads, the asynchronous loader's worker included.

#include <osg/Referenced>

#include <string>

namespace osgCal3D {

class ResourceCapture : public osg::Referenced
{
public:
    // The full path of a file that was opened.
    virtual void captureFile(const std::string& fileName) = 0;

protected:
    ~ResourceCapture() override = default;
};

} // namespace osgCal3D
