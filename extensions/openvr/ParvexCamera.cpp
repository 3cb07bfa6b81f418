#include "extensions/openvr/ParvexData.h"
#include "extensions/openvr/ParvexTracker.h"

#include <cmath>

void ParvexCamera::command(quv::Data& data)
{
    if (parvexdata::command(data) != 100)
    {
        ParvexTracker::command(data);
        return;
    }
    const auto radians = [this](quvvr::ETrackedDeviceProperty property) {
        return floatProperty(property) * 3.1415927f / 180.0f;
    };
    const float left = radians(quvvr::Prop_FieldOfViewLeftDegrees_Float);
    const float right = radians(quvvr::Prop_FieldOfViewRightDegrees_Float);
    const float bottom = radians(quvvr::Prop_FieldOfViewBottomDegrees_Float);
    const float top = radians(quvvr::Prop_FieldOfViewTopDegrees_Float);
    const float nearest = floatProperty(quvvr::Prop_TrackingRangeMinimumMeters_Float);
    const float farthest = floatProperty(quvvr::Prop_TrackingRangeMaximumMeters_Float);
    parvexdata::setResult(data, parvexdata::floatList({-std::tan(left) * nearest, std::tan(right) * nearest,
                                                       -std::tan(bottom) * nearest, std::tan(top) * nearest,
                                                       nearest, farthest}));
}
