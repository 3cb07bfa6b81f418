#include "anim/particles/ParticleShaders.h"

#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"

namespace quvfx {

const char* const kParticleComposer = R"(Composer ParticleSystem {
    Pass ParticleSystem
    Vertex {
BEGIN
#version 330 compatibility
#define QUVFX_MAIN_PASS
<VertexHeader>
out vec4 quvfx_ParticleColor;
out float quvfx_ParticleHalfSize;
out float quvfx_ParticleRotation;
void main()
{
    gl_Position = gl_Vertex;
    quvfx_ParticleColor = gl_Color;
    quvfx_ParticleHalfSize = 0.5 * gl_MultiTexCoord0.x;
    quvfx_ParticleRotation = gl_MultiTexCoord0.y * 0.017453292519943295;
    <VertexInit>
}
END
    }
    Geometry {
BEGIN
#version 330 compatibility
#define QUVFX_MAIN_PASS
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;
<GeometryHeader>
in vec4 quvfx_ParticleColor[];
in float quvfx_ParticleHalfSize[];
in float quvfx_ParticleRotation[];
out vec4 quvfx_FragmentColor;
out vec2 quvfx_FragmentTexCoord;
void main()
{
    vec4 color = quvfx_ParticleColor[0];
    float halfSize = quvfx_ParticleHalfSize[0];
    vec4 eyeCenter = gl_ModelViewMatrix * gl_in[0].gl_Position;
    float rotation = quvfx_ParticleRotation[0];
    float cosine = cos(rotation);
    float sine = sin(rotation);
    <GeometryInit>
    vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, -1.0), vec2(1.0, 1.0));
    for (int corner = 0; corner < 4; ++corner)
    {
        vec2 offset = corners[corner] * halfSize;
        vec4 eyeVertex = eyeCenter;
        eyeVertex.xy += vec2(cosine * offset.x - sine * offset.y, sine * offset.x + cosine * offset.y);
        vec2 texCoord = corners[corner] * 0.5 + 0.5;
        <PreTransform:Scoped>
        quvfx_FragmentColor = color;
        quvfx_FragmentTexCoord = texCoord;
        gl_Position = gl_ProjectionMatrix * eyeVertex;
        EmitVertex();
    }
    EndPrimitive();
}
END
    }
    Fragment {
BEGIN
#version 330 compatibility
#define QUVFX_MAIN_PASS
<FragmentHeader>
uniform sampler2D texture;
in vec4 quvfx_FragmentColor;
in vec2 quvfx_FragmentTexCoord;
void main()
{
    vec4 textureColor = texture2D(texture, quvfx_FragmentTexCoord);
    <TextureColor>
    vec4 c = quvfx_FragmentColor * textureColor;
    <FinalColor:Scoped>
    gl_FragColor = c;
}
END
    }
}
)";

// The scene depth is linearised from the depth buffer's 0..1 with the
// stage's near and far planes, so it compares with the fragment's eye depth.
const char* const kSoftParticleEffect = R"(Effect ParticleSoft {
Type ParticleSoft
Pass ParticleSystem
Float Softness { value 1.0 }
Shader {
BEGIN GeometryHeader
out vec3 quvfx_SoftView;
END
BEGIN FragmentHeader
in vec3 quvfx_SoftView;
END
BEGIN PreTransform
quvfx_SoftView = vec3(eyeVertex.xy, -eyeVertex.z);
END
BEGIN FinalColor
float near = quv_NearFarPlane.x;
float far = quv_NearFarPlane.y;
float depth = texture2D(quvfx_ScreenDepth, gl_FragCoord.xy / vec2(quv_ScreenSize)).r * 2.0 - 1.0;
float sceneDepth = 2.0 * near * far / (far + near - depth * (far - near));
c.a *= clamp((sceneDepth - quvfx_SoftView.z) * Softness, 0.0, 1.0);
END
}
}
)";

namespace {

// Both tile effects: the Type, the pass, the tile size and the attribute, and
// the lower left corner of a tile in the atlas (row 0 at the top).
const char* const kTileEffectHead = R"(Type ParticleTextureTile
Pass ParticleSystem
Float TextureTileSize { value 1.0 1.0 1.0 1.0 }
Shader {
BEGIN VertexHeader
layout(location = 10) in float TextureTile;
vec2 quvfx_TileCorner(float tile)
{
    float row = floor(tile / TextureTileSize.x);
    return vec2((tile - row * TextureTileSize.x) / TextureTileSize.x, (TextureTileSize.y - 1.0 - row) / TextureTileSize.y);
}
)";

const char* const kSingleTile = R"(out vec2 quvfx_TileOrigin;
END
BEGIN VertexInit
quvfx_TileOrigin = quvfx_TileCorner(floor(TextureTile));
END
BEGIN GeometryHeader
in vec2 quvfx_TileOrigin[];
END
BEGIN PreTransform
texCoord = quvfx_TileOrigin[0] + texCoord * TextureTileSize.zw;
END
}
}
)";

const char* const kBlendedTiles = R"(out vec2 quvfx_TileOrigin;
out vec2 quvfx_NextTileOrigin;
out float quvfx_TileFraction;
END
BEGIN VertexInit
quvfx_TileOrigin = quvfx_TileCorner(floor(TextureTile));
quvfx_NextTileOrigin = quvfx_TileCorner(ceil(TextureTile));
quvfx_TileFraction = mod(TextureTile, 1.0);
END
BEGIN GeometryHeader
in vec2 quvfx_TileOrigin[];
in vec2 quvfx_NextTileOrigin[];
in float quvfx_TileFraction[];
out vec2 quvfx_NextTileTexCoord;
out float quvfx_TileBlend;
END
BEGIN PreTransform
quvfx_NextTileTexCoord = quvfx_NextTileOrigin[0] + texCoord * TextureTileSize.zw;
quvfx_TileBlend = quvfx_TileFraction[0];
texCoord = quvfx_TileOrigin[0] + texCoord * TextureTileSize.zw;
END
BEGIN FragmentHeader
in vec2 quvfx_NextTileTexCoord;
in float quvfx_TileBlend;
END
BEGIN TextureColor
textureColor = mix(textureColor, texture2D(texture, quvfx_NextTileTexCoord), quvfx_TileBlend);
END
}
}
)";

} // namespace

std::string textureTileEffectText(bool blend)
{
    return std::string(blend ? "Effect ParticleTextureTileBlend {\n" : "Effect ParticleTextureTile {\n") +
           kTileEffectHead + (blend ? kBlendedTiles : kSingleTile);
}

osg::ref_ptr<EffectComposerAttribute> particleComposer()
{
    return EffectCache::instance().getComposer(kParticleComposer);
}

void setParticleComposer(osg::StateSet* stateSet)
{
    if (!stateSet)
        return;
    if (osg::ref_ptr<EffectComposerAttribute> composer = particleComposer())
        stateSet->setAttribute(composer.get(), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
}

} // namespace quvfx
