#include "core/QuvContext.h"

#include "anim/paths/QuvAnimationPath.h"
#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvUniform.h"
#include "events/links/QuvLink.h"
#include "events/links/QuvLinkTable.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvCustomPlugin.h"
#include "events/plugins/QuvExtensionHandler.h"
#include "events/plugins/QuvModifier.h"
#include "events/plugins/QuvImageGen.h"
#include "events/plugins/QuvPlugin.h"
#include "media/QuvAudio.h"
#include "media/QuvSoundMixer.h"
#include "render/QuvResourceContext.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvWindow.h"
#include "scene/QuvNode.h"
#include "scene/QuvPrimitive.h"

QuvContext::QuvContext() = default;

// Members go in reverse order of declaration, which is the release order the
// engine relies on: services first, then the tables from resource contexts
// back to nodes.
QuvContext::~QuvContext() = default;

bool QuvContext::reserveID(int objectType, int id)
{
    switch (objectType)
    {
    case 1: nodes.reserveID(id); return true;
    case 2: views.reserveID(id); return true;
    case 3: windows.reserveID(id); return true;
    case 4: scenes.reserveID(id); return true;
    case 5: media.reserveID(id); return true;
    case 6: paths.reserveID(id); return true;
    case 7: controlPoints.reserveID(id); return true;
    case 8: shaders.reserveID(id); return true;
    case 9: uniforms.reserveID(id); return true;
    case 12: links.reserveID(id); return true;
    case 13: extensionSensors.reserveID(id); return true;
    case 14: extensionObjects.reserveID(id); return true;
    case 15: textures.reserveID(id); return true;
    case 17: resourceContexts.reserveID(id); return true;
    case 18: linkables.reserveID(id); return true;
    case 19: sensors.reserveID(id); return true;
    case 20: extensions.reserveID(id); return true;
    case 21: modifiers.reserveID(id); return true;
    case 23: customPlugins.reserveID(id); return true;
    case 25: effects.reserveID(id); return true;
    case 26: effectComposers.reserveID(id); return true;
    case 27: soundMixers.reserveID(id); return true;
    default: return false;
    }
}
