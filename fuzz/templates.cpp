// Feeds its input to a template manager as a template file, then fills every
// template with every data set, alone and all together.

#include "effects/language/TemplateManager.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    osg::ref_ptr<quv::TemplateManager> manager = new quv::TemplateManager;
    manager->load(in);
    const std::map<std::string, std::string> variables = {{"number", "0"}, {"bakedLight", "1"}, {"addLight", "{number}"}};
    std::vector<const quv::TemplateData*> all;
    for (const auto& entry : manager->data)
        all.push_back(entry.second.get());
    for (const auto& entry : manager->templates)
    {
        const quv::Template* filling = entry.second.get();
        if (manager->getTemplate(entry.first) != filling)
            __builtin_trap();
        filling->fill({}, variables);
        filling->fill(all, variables);
        for (const quv::TemplateData* set : all)
            filling->fill({set}, variables);
    }
    return 0;
}
