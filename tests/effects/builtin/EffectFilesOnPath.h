#pragma once
// A data path that finds the given folder first while the object lives, for
// tests of the effects the engine builds from its template files ("fx/...").

#include "effects/core/Effect.h"
#include "effects/core/ShaderUnit.h"

#include <osgDB/Registry>

#include <string>

namespace quvtest {

class DataPathFirst
{
public:
    explicit DataPathFirst(const std::string& folder)
    {
        osgDB::FilePathList& path = osgDB::Registry::instance()->getDataFilePathList();
        path.push_front(folder);
    }
    ~DataPathFirst() { osgDB::Registry::instance()->getDataFilePathList().pop_front(); }
    DataPathFirst(const DataPathFirst&) = delete;
    DataPathFirst& operator=(const DataPathFirst&) = delete;
};

// The code of the effect's units of that placeholder (all when empty), in order; empty for none.
inline std::string effectCode(const osg::ShaderComponent* component, const std::string& placeholder = "")
{
    std::string code;
    if (const auto* effect = dynamic_cast<const quvfx::Effect*>(component))
        for (const auto& unit : effect->units)
            if (placeholder.empty() || unit->getName() == placeholder)
                code += unit->code;
    return code;
}

// The folder holding the source tree's template files.
inline std::string sourceResources()
{
    return QUV_TEST_SOURCE_DIR "/../data/resources";
}

} // namespace quvtest
