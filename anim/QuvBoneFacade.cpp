#include "core/Quv.h"

// Stand-in: avatars are not built yet, so every bone reads as the origin.
void Quv::Bone_GetTranslation(int, float* out, int)
{
    out[0] = out[1] = out[2] = 0.0f;
}

// Stand-in: avatars are not built yet, so every bone reads as unrotated.
void Quv::Bone_GetQuat(int, float* out, int)
{
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
}
