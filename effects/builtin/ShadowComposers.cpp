#include "effects/builtin/ShadowComposers.h"

namespace quvshadow {

const char* const kDepthShadowComposer = R"(Composer DepthShadow {
    Pass Shadow
    Vertex {
BEGIN
#version 120
#define QUVFX_SHADOW_PASS
<VertexHeader>
void main()
{
    vec4 eyeVertex = gl_Vertex;
    <PreTransform:Scoped>
    gl_Position = gl_ModelViewProjectionMatrix * eyeVertex;
}
END
    }
    Fragment {
BEGIN
#version 120
#define QUVFX_SHADOW_PASS
<FragmentHeader>
void main()
{
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
END
    }
}
)";

const char* const kCubeShadowComposer = R"(Composer CubeShadow {
    Pass Shadow
    Vertex {
BEGIN
#version 120
#define QUVFX_SHADOW_PASS
<VertexHeader>
varying vec3 eyePos;
void main()
{
    vec4 eyeVertex = gl_Vertex;
    <PreTransform:Scoped>
    eyeVertex = gl_ModelViewMatrix * eyeVertex;
    eyePos = eyeVertex.xyz;
    gl_Position = gl_ProjectionMatrix * eyeVertex;
}
END
    }
    Fragment {
BEGIN
#version 120
#define QUVFX_SHADOW_PASS
<FragmentHeader>
varying vec3 eyePos;
uniform float light_range;
void main()
{
    vec4 res = fract((length(eyePos) / light_range) * vec4(1.0, 255.0, 65025.0, 160581375.0));
    res -= res.yzww * (1.0 / 255.0);
    gl_FragColor = res;
}
END
    }
}
)";

} // namespace quvshadow
