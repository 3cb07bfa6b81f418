// Splits its input at lines "%%" into a composer text, a globals text and an
// effect text, then composes the effect (and no effect) without a state:
// placeholders, globals and their includes, duplicate uniforms, the caches.

#include "effects/core/Effect.h"
#include "effects/core/EffectComposer.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> parts(const std::string& input)
{
    std::vector<std::string> result(3);
    size_t start = 0;
    for (size_t i = 0; i < result.size(); ++i)
    {
        const size_t marker = i + 1 < result.size() ? input.find("\n%%\n", start) : std::string::npos;
        result[i] = input.substr(start, marker == std::string::npos ? std::string::npos : marker - start);
        if (marker == std::string::npos)
            break;
        start = marker + 4;
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> texts = parts(std::string(reinterpret_cast<const char*>(data), size));
    std::istringstream composerText(texts[0]);
    osg::ref_ptr<quvfx::EffectComposer> composer = quvfx::readComposer(composerText, "<composer string>");
    if (!composer)
        return 0;
    std::istringstream globals(texts[1]);
    composer->addGlobals(globals, "<globals string>");
    std::istringstream effectText(texts[2]);
    osg::ref_ptr<quvfx::Effect> effect = quvfx::Effect::read(effectText, "<effect string>");
    composer->getProgram(nullptr, {});
    if (effect)
    {
        composer->getProgram(nullptr, {effect.get()});
        composer->getProgram(nullptr, {effect.get(), effect.get()});
    }
    std::string text = texts[2];
    quvfx::EffectComposer::removeDuplicateUniforms(text);
    return 0;
}
