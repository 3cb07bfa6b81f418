#include "extensions/openvr/ParvexData.h"
#include "extensions/openvr/ParvexModelCache.h"
#include "extensions/openvr/ParvexTracker.h"

namespace {

// "x" 2 is the right eye; every other value the left.
quvvr::EVREye eyeOf(const quv::Data& data)
{
    return parvexdata::truncated(parvexdata::x(data)) == 2 ? quvvr::Eye_Right : quvvr::Eye_Left;
}

// The projection column by column: the engine's row-vector layout.
PyObject* projection(quvvr::IVRSystem& system, quvvr::EVREye eye)
{
    const quvvr::HmdMatrix44_t matrix = system.GetProjectionMatrix(eye, 0.01f, 10000.0f, 1);
    std::vector<float> values;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            values.push_back(matrix.m[row][column]);
    return parvexdata::floatList(values);
}

// The eye-to-head transform transposed and mirrored in z. Its x translation
// stays 0: the eye separation is the IPD's business.
PyObject* viewOffset(quvvr::IVRSystem& system, quvvr::EVREye eye)
{
    const auto& m = system.GetEyeToHeadTransform(eye).m;
    return parvexdata::floatList({m[0][0], m[1][0], -m[2][0], 0, m[0][1], m[1][1], -m[2][1], 0,
                                  -m[0][2], -m[1][2], m[2][2], 0, 0, m[1][3], -m[2][3], 1});
}

} // namespace

void ParvexHMD::command(quv::Data& data)
{
    switch (parvexdata::command(data))
    {
    case 100:
    {
        std::uint32_t width = 0, height = 0;
        _system->GetRecommendedRenderTargetSize(&width, &height);
        parvexdata::setResult(data, parvexdata::intList({static_cast<long>(width), static_cast<long>(height)}));
        break;
    }
    case 101:
        parvexdata::setResult(data, projection(*_system, eyeOf(data)));
        break;
    case 102:
        parvexdata::setResult(data, viewOffset(*_system, eyeOf(data)));
        break;
    case 103:
        parvexdata::setResult(data, PyFloat_FromDouble(floatProperty(quvvr::Prop_UserIpdMeters_Float)));
        break;
    case 104:
        // The runtime's IPD is the user's own setting: nothing to change here.
        break;
    case 105:
    {
        const ParvexModelCache::Buffer& mesh = ParvexModelCache::instance().modelBuffer(ParvexModelCache::kHiddenMeshName);
        if (!mesh.empty())
            parvexdata::setResult(data, parvexdata::bytes(mesh));
        break;
    }
    default:
        ParvexTracker::command(data);
    }
}
