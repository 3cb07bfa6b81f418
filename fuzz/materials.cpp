// Splits its input at lines "%%" into one to four material descriptions,
// reads them into libraries of every flag combination the visitors use and
// composes every material. Each composed effect text must read as an effect
// without a single warning: the text's structure never depends on the
// description's words.

#include "effects/core/Effect.h"
#include "effects/materials/MaxLibrary.h"

#include <osg/Notify>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> descriptions(const std::string& input)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (result.size() < 3)
    {
        const size_t marker = input.find("\n%%\n", start);
        if (marker == std::string::npos)
            break;
        result.push_back(input.substr(start, marker - start));
        start = marker + 4;
    }
    result.push_back(input.substr(start));
    return result;
}

// Counts every warning or worse.
class WarningCounter : public osg::NotifyHandler
{
public:
    void notify(osg::NotifySeverity severity, const char*) override
    {
        if (severity <= osg::WARN)
            ++count;
    }
    int count = 0;
};

WarningCounter* installCounter()
{
    static osg::ref_ptr<WarningCounter> counter = new WarningCounter;
    osg::setNotifyLevel(osg::WARN);
    osg::setNotifyHandler(counter.get());
    return counter.get();
}

void requireEffect(const std::string& text, WarningCounter& warnings)
{
    const int before = warnings.count;
    std::istringstream in(text);
    osg::ref_ptr<quvfx::Effect> effect = quvfx::Effect::read(in, "<effect string>");
    if (!effect || warnings.count != before)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WarningCounter* warnings = installCounter();
    const std::vector<std::string> texts = descriptions(std::string(reinterpret_cast<const char*>(data), size));
    for (int flags : {0, 2, 4, 9})
    {
        for (int coordUnits : {-1, 0})
        {
            osg::ref_ptr<MaxLibrary> library = new MaxLibrary(nullptr, nullptr, flags);
            library->baseCoordUnit = coordUnits;
            library->detailCoordUnit = coordUnits < 0 ? -1 : 1;
            for (const std::string& text : texts)
                library->addMaterial(text);
            for (const auto& entry : library->materials)
            {
                // Blend materials warn about blend sub-materials: that is not the text's fault.
                const int before = warnings->count;
                MaxMaterial::ComposeResult* result = entry.second->getComposeResult(*library);
                warnings->count = before;
                if (result)
                    requireEffect(result->effectText, *warnings);
            }
        }
    }
    return 0;
}
