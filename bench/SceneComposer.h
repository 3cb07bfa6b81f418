#pragma once
// Installs the shipped scene composer (fx/scene_composer.quvfx) on a state
// set, as a world lit through composed shaders has it on its scene's root;
// ends the benchmark when the file is not on the data path.

#include "core/QuvGlobalState.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osg/StateSet>
#include <osgDB/FileUtils>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quvbench {

inline void installSceneComposer(osg::StateSet* target)
{
    QuvGlobalState::get().initShaderComposer();
    std::ifstream file(osgDB::findDataFile("fx/scene_composer.quvfx"));
    std::stringstream text;
    text << file.rdbuf();
    osg::ref_ptr<quvfx::EffectComposerAttribute> composer = quvfx::EffectCache::instance().getComposer(text.str());
    if (!composer)
    {
        std::fprintf(stderr, "fx/scene_composer.quvfx is not on the data path.\n");
        std::exit(1);
    }
    composer->setOnStateSet(target, osg::StateAttribute::ON);
}

} // namespace quvbench
