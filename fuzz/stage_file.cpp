// Stage files on arbitrary bytes: the XML reader, then the steps read from
// the document and described. A step's text travels only as a value: every
// call must name a known object and a member made of letters and dots, and
// every bound name must come from a NAME element's text.

#include "bridge/StageSteps.h"
#include "platform/xml/Markup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool plainMember(const std::string& member)
{
    if (member.empty())
        return false;
    for (char c : member)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.'))
            return false;
    return true;
}

bool knownObject(const std::string& object)
{
    return object == "quv" || object == "_child_" || object == "_text_" || object == "_slider_" ||
           object == "_button_";
}

void check(const QuvPython::StageCall& call)
{
    if (!knownObject(call.object) || !plainMember(call.member))
        std::abort();
    for (const QuvPython::StageValue& value : call.arguments)
        if (value.kind == QuvPython::StageValue::CALL && value.call)
            check(*value.call);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    quv::Markup document;
    if (document.loadText(bytes, size))
        for (const QuvPython::StageStep& step : QuvPython::ReadStageSteps(document))
        {
            if (step.bind && (step.name.empty() || !knownObject(step.variable)))
                std::abort();
            if (!step.bind && !step.variable.empty() && !knownObject(step.variable))
                std::abort();
            if (!step.bind)
                check(step.call);
            QuvPython::DescribeStageStep(step);
        }
    // Escapes only ever shorten a message.
    if (QuvPython::UnescapeStageText(std::string(bytes, size)).size() > size)
        std::abort();
    return 0;
}
