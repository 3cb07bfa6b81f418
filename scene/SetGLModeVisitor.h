#pragma once
// Replaces an OpenGL mode on a named part of a model: every state set in reach
// loses the mode, then the match root (or the root for an empty name, or the
// matched drawable) gets it ON or OFF, with the override bit. Texture modes
// (texture generation S to Q, 1D, 2D, 3D, rectangle and cube-map texturing)
// act on the given unit, or with a negative unit on every unit a state set
// holds texture attributes for.

#include "scene/StateSetVisitor.h"

class SetGLModeVisitor : public quvosg::StateSetVisitor
{
public:
    SetGLModeVisitor(const std::string& name, unsigned options, int mode, bool enabled, int unit);
    // A clear: the mode is only removed; nothing is placed and no state set is made.
    SetGLModeVisitor(const std::string& name, unsigned options, int mode, int unit);

    // Removes the mode; never handled.
    bool handleStateSet(osg::StateSet& stateSet) override;
    // Sets the mode unless placeMode is false.
    void fallbackStateSet(osg::StateSet& stateSet) override;

    // Whether the mode is one that OpenGL keeps per texture unit.
    static bool isTextureMode(int mode);

    bool enabled;
    bool textureMode;
    int mode;
    int unit;
    // False for a clear.
    bool placeMode = true;
};
