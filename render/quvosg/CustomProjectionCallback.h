#pragma once
// Custom projection callbacks: code that runs during a stage's cull may ask to
// be told the stage's final projection and near/far planes once the stage's
// subgraph is culled. Registrations live on the stage for one cull only.

#include <osg/Matrixd>
#include <osg/Object>

#include <vector>

namespace osgUtil {
class CullVisitor;
} // namespace osgUtil

namespace quvosg {

class CustomProjectionCallback
{
public:
    virtual ~CustomProjectionCallback() = default;
    // Called once after the stage's subgraph is culled; changes to the
    // projection are not written back anywhere.
    virtual void operator()(osg::Matrixd& projection, double zNear, double zFar, void* data,
                            osgUtil::CullVisitor* cullVisitor) = 0;
};

// The callbacks registered on one render stage (as its named user data
// "quv_custom_proj_callbacks"). It neither owns nor deletes the callbacks;
// a clone is a new empty list.
class CustomProjectionCallbackList : public osg::Object
{
public:
    struct Entry
    {
        CustomProjectionCallback* callback = nullptr;
        void* data = nullptr;
    };

    CustomProjectionCallbackList() = default;
    CustomProjectionCallbackList(const CustomProjectionCallbackList&, const osg::CopyOp&) {}

    osg::Object* cloneType() const override { return new CustomProjectionCallbackList(); }
    osg::Object* clone(const osg::CopyOp&) const override { return new CustomProjectionCallbackList(); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const CustomProjectionCallbackList*>(object) != nullptr;
    }
    const char* libraryName() const override { return "quvosg"; }
    const char* className() const override { return "CustomProjectionCallbackList"; }

    // Registers a callback with its datum for the current cull of the stage.
    void add(CustomProjectionCallback* callback, void* data) { entries.push_back({callback, data}); }

    std::vector<Entry> entries;

protected:
    ~CustomProjectionCallbackList() override = default;
};

} // namespace quvosg
