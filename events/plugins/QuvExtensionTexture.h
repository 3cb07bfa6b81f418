#pragma once
// QuvExtensionTexture: a texture made by an extension, directly or around a
// scene-graph texture (QuvExtensionTextureProxy). Command comes after
// QuvTexture's virtual operations and is part of the plug-in interface.

#include "effects/textures/QuvTexture.h"

namespace quv {
class Data;
}

class QuvExtensionTexture : public QuvTexture
{
public:
    // A free-form command of the extension; nothing in the base.
    virtual void Command(quv::Data& /*data*/) {}
};
