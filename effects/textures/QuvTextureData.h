#pragma once
// QuvTextureData: the mark a texture handle puts on its scene-graph texture
// (as user data), so that a texture found in a model leads back to the handle.

#include "scene/QuvObjectData.h"

class QuvTextureData : public QuvObjectData
{
public:
    QuvTextureData(int textureId, int sourceKind) : id(textureId), kind(sourceKind) {}

    int id;   // the texture id
    int kind; // the source kind for Quv::Tex_Get (0 the texture table)

protected:
    ~QuvTextureData() override = default;
};
