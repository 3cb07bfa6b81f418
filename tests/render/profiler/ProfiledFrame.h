#pragma once
// Draws the engine's windows once as the profiler's pause loop does
// (bracketed by the draw-call profiler with view flags and a selected call)
// and reads pixels of the back buffer before any swap.

#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "tests/render/WindowPixels.h"

#include <json/reader.h>
#include <json/value.h>

#include <osg/GL>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quvtest {

inline std::vector<RGB> profiledFrame(unsigned flags, std::uint64_t call, const std::vector<std::pair<int, int>>& points)
{
    int width = 0, height = 0;
    QuvEngineState::get().viewer->getRenderSurface()->getWindowSize(width, height);
    quv::profiler_set_viewport_size(width, height);
    quv::profiler_begin_frame(flags, call);
    for (const auto& entry : QuvEngineState::get().context().windowOrder)
        entry.object->Draw();
    quv::profiler_end_frame();
    return readBackBuffer(points);
}

inline Json::Value parseJson(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// Visits the call records of a recorded frame in call order, with the stage
// node holding each; the number of the first record the visitor accepts
// (1-based), 0 when none.
inline std::uint64_t findCall(const Json::Value& children, const Json::Value* stage,
                              const std::function<bool(const Json::Value& record, const Json::Value& stage)>& accept,
                              std::uint64_t& seen)
{
    if (!children.isArray())
        return 0;
    for (const Json::Value& element : children)
    {
        if (element.get("stage", false).asBool())
        {
            if (std::uint64_t found = findCall(element["children"], &element, accept, seen))
                return found;
            continue;
        }
        ++seen;
        if (stage && accept(element, *stage))
            return seen;
    }
    return 0;
}

inline std::uint64_t findCall(const Json::Value& frame,
                              const std::function<bool(const Json::Value& record, const Json::Value& stage)>& accept)
{
    std::uint64_t seen = 0;
    return findCall(frame["children"], nullptr, accept, seen);
}

} // namespace quvtest
