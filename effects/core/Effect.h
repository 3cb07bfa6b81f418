#pragma once
// quvfx::Effect: a named set of GLSL units with the typed uniforms and
// textures they use, read from an effect text. It makes no program by
// itself: an effect composer pastes the units of the effects in force into
// its templates (effects/core/EffectComposer.h).
//
// An effect text is a block "Effect [name] { ... }" holding "Type <name>"
// (default "default"), "Pass <name> ..." (default "Main"),
// "TangentCoordUnit <n>", "Shader" blocks of units (raw sections "BEGIN
// <placeholder> [order]" ... "END", with "RequireMode Lighting|Fog|Shadow"
// lines) and typed property blocks (Bool, Int, Float, Matrix2 to Matrix4,
// Texture2D, Texture2DShadow, TextureCube) that become uniforms and textures
// and declare themselves in the headers. Unknown names are passed over.
//
// Types and passes are numbered in two process-wide registries: Types from
// 10000 on (the state-attribute type of the effect's attribute, so a state
// set holds one effect per Type), passes from 0. Both are safe from any
// thread; effects are read on the main thread and on the model loader's.
//
// The data fields are filled once by load and only read afterwards; the
// values of the uniforms and the textures of the texture properties change in
// place at run time and are shared with every program composed from the
// effect. The enabled flag and the composers holding the effect change
// through the operations below, which keep the composers' caches right.

#include "effects/core/ShaderUnit.h"

#include <osg/Shader>
#include <osg/Texture>
#include <osg/Uniform>
#include <osg/ref_ptr>

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace osg {
class StateSet;
} // namespace osg

namespace quv {
struct Block;
} // namespace quv

namespace quvfx {

class EffectComposer;

class Effect : public osg::ShaderComponent
{
public:
    // A texture the effect samples: its own texture, or whatever the scene has on its unit.
    class TextureProperty : public osg::Referenced
    {
    public:
        // The texture unit as written; -1 when the text gives none.
        int unit = -1;
        // The texture-coordinate set (at most 7); -1 when none.
        int coordUnit = -1;
        // The property's own texture; null when it made none.
        osg::ref_ptr<osg::Texture> texture;
        // The int sampler uniform named after the property, holding unit.
        osg::ref_ptr<osg::Uniform> sampler;

    protected:
        ~TextureProperty() override = default;
    };

    // Bits of screenFlags.
    enum ScreenFlags
    {
        UsesScreenTexture = 1,
        UsesScreenDepth = 2
    };

    // An empty effect: enabled, type id -1, no passes, no units.
    Effect() = default;
    // Shares units, uniforms and texture properties; the copy belongs to no composer.
    Effect(const Effect& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, Effect)

    // The effect of the first top-level "Effect" block of the text, not yet
    // referenced; null when the text has none. Warnings name the source
    // ("<effect string>" for texts in memory, else the file name).
    static Effect* read(std::istream& stream, const std::string& sourceName);
    // Fills the effect from an "Effect" block (called once, on a new effect). Always true.
    bool load(const quv::Block& block);

    // The id of the Type name (10000 + the number registered before it);
    // registers it when create is true, else -1 for an unknown name. Any thread.
    static int getTypeID(const std::string& name, bool create);
    // The id of the pass name (the number registered before it); likewise.
    static int getPassID(const std::string& name, bool create);

    // Whether the effect takes part in the pass.
    bool hasPass(int passId) const { return passes.count(passId) != 0; }

    // A disabled effect is left out of compositions; a change empties the
    // program cache of every composer holding the effect.
    void setEnabled(bool enabled);
    bool getEnabled() const { return _enabled; }

    // The uniform of the value property of that name; null when there is none.
    osg::Uniform* getProperty(const std::string& name) const;
    // Replaces the texture of the texture property of that name (null clears
    // it); false when the effect has no such property.
    bool setTexture(const std::string& name, osg::Texture* texture);

    // Called by a composer that takes up or lets go of the effect.
    void addComposer(EffectComposer* composer);
    void removeComposer(EffectComposer* composer);
    // Asks every composer holding the effect to let go of it.
    void removeFromComposers();
    // The composers holding the effect (not counted).
    const std::set<EffectComposer*>& getComposers() const { return _composers; }

    // Gives the geometry below the state set's parents tangents (vertex
    // attribute 6) from the texture-coordinate set tangentCoordUnit; nothing
    // when it is negative. Geometry that has the attribute keeps it.
    void prepareTangents(osg::StateSet* stateSet) const;

    // Readers of the property blocks: each files a uniform or texture under
    // the block's name and appends the units that declare it. A block without a
    // name adds nothing.
    void readBoolProperty(const quv::Block& block);
    void readIntProperty(const quv::Block& block);
    void readFloatProperty(const quv::Block& block);
    // dimension 2, 3 or 4.
    void readMatrixProperty(const quv::Block& block, int dimension);
    void readTexture2DProperty(const quv::Block& block, bool shadow);
    void readTextureCubeProperty(const quv::Block& block);

    std::string typeName;
    std::set<int> passes;
    // -1 until loaded.
    int typeId = -1;
    // Units in load order: Shader blocks and property declarations in text order, then the screen units.
    ShaderUnitList units;
    // Value properties by name.
    std::map<std::string, osg::ref_ptr<osg::Uniform>> uniforms;
    // Texture properties by name.
    std::map<std::string, osg::ref_ptr<TextureProperty>> textures;
    // ScreenFlags bits.
    int screenFlags = 0;
    // -1: no tangents.
    int tangentCoordUnit = -1;

protected:
    // Drops the cached programs composed with the effect from every composer.
    ~Effect() override;

private:
    void readProperties(const quv::Block& block);
    void readChildren(const quv::Block& block);
    void addScreenUnit(const char* samplerName, int flag);
    // Files the uniform (nothing when null) and appends the units declaring it with the GLSL type.
    void addDeclaredUniform(const std::pair<osg::ref_ptr<osg::Uniform>, std::string>& declared);
    void addTextureProperty(const std::string& name, int unit, int coordUnit, osg::Texture* texture);

    bool _enabled = true;
    std::set<EffectComposer*> _composers;
};

} // namespace quvfx
