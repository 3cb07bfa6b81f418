#include "anim/particles/ParticleTextureTile.h"

#include "anim/particles/ParticleShaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quvfx {

namespace {

quv::AnimationCurve linearRise()
{
    using Curve = quv::AnimationCurve;
    Curve curve;
    curve.addKey(Curve::Key{0.0, 0.0, 0.0, 0.0, Curve::LinearIn | Curve::LinearOut});
    curve.addKey(Curve::Key{1.0, 1.0, 0.0, 0.0, Curve::LinearIn | Curve::LinearOut});
    return curve;
}

// Lowers the value's constants to the count and scales its curves from
// their displayed range to the count.
void rescale(ParticleValue& value, int count)
{
    double shown = value.Curve1.getDisplayRange();
    if (count == shown)
        return;
    value.Value1 = std::min<double>(value.Value1, count);
    value.Value2 = std::min<double>(value.Value2, count);
    value.Curve1.scaleValues(count / shown);
    value.Curve2.scaleValues(count / shown);
}

} // namespace

ParticleTextureTile::ParticleTextureTile()
{
    Tile.Mode = ParticleValue::Curve;
    Tile.Curve1 = linearRise();
    Tile.Curve2 = linearRise();
    updateTiling();
}

ParticleTextureTile::ParticleTextureTile(const ParticleTextureTile& other, const osg::CopyOp& copyop)
    : ParticleSystem::Processor(other, copyop),
      Row(other.Row),
      Tile(other.Tile),
      _topDown(other._topDown),
      _blend(other._blend),
      _tileX(other._tileX),
      _tileY(other._tileY),
      _customStart(other._customStart),
      _customEnd(other._customEnd),
      _rangeMode(other._rangeMode),
      _rowSalt(other._rowSalt),
      _tileSalt(other._tileSalt)
{
    updateTiling();
}

void ParticleTextureTile::setTopDown(bool topDown)
{
    _topDown = topDown;
    updateTiling();
}

void ParticleTextureTile::setBlend(bool blend)
{
    _blend = blend;
    updateTiling();
}

void ParticleTextureTile::setTileX(int tiles)
{
    _tileX = tiles;
    updateTiling();
}

void ParticleTextureTile::setTileY(int rows)
{
    _tileY = rows;
    updateTiling();
}

void ParticleTextureTile::setRangeMode(int mode)
{
    _rangeMode = mode;
    updateTiling();
}

void ParticleTextureTile::setCustomRange(int start, int end)
{
    _customStart = start;
    _customEnd = end;
    updateTiling();
}

void ParticleTextureTile::updateTiling()
{
    _tileX = std::max(1, _tileX);
    _tileY = std::max(1, _tileY);
    int last = _tileX * _tileY - 1;
    _customStart = std::clamp(_customStart, 0, last);
    _customEnd = std::clamp(_customEnd, 0, last);
    if (_customStart > _customEnd)
        std::swap(_customStart, _customEnd);
    int rangeLength = _rangeMode == OneRowPerParticle ? _tileX - 1
                    : _rangeMode == CustomTiles       ? _customEnd - _customStart
                                                      : last;
    int rows = _tileY;
    int positions = std::max(1, _blend ? rangeLength : rangeLength + 1);
    if (_highestTileOffset >= 0)
    {
        rescale(Row, rows);
        rescale(Tile, positions);
    }
    _highestTileOffset = rangeLength;
    Tile.Curve1.setDisplayRange(positions);
    Tile.Curve2.setDisplayRange(positions);
    Row.Curve1.setDisplayRange(rows);
    Row.Curve2.setDisplayRange(rows);
    if (!_tileSize)
        _tileSize = new osg::Uniform(osg::Uniform::FLOAT_VEC4, "TextureTileSize");
    _tileSize->set(osg::Vec4f(static_cast<float>(_tileX), static_cast<float>(_tileY), 1.0f / _tileX, 1.0f / _tileY));
    markLayoutsDirty();
}

void ParticleTextureTile::attach(ParticleSystem& system)
{
    _rowSalt = system.nextRandomInt();
    _tileSalt = system.nextRandomInt();
}

void ParticleTextureTile::updateParticle(ParticleSystem&, ParticleSystem::Particle& particle, double,
                                         unsigned char* extraData)
{
    double tile = std::clamp(Tile.evaluate(particle.normalizedAge, particle.seed, _tileSalt), 0.0,
                             static_cast<double>(_highestTileOffset));
    if (_rangeMode == OneRowPerParticle)
    {
        double row = std::trunc(Row.evaluate(particle.birthPhase, particle.seed, _rowSalt));
        tile += std::clamp(row, 0.0, static_cast<double>(_tileY - 1)) * _tileX;
    }
    else if (_rangeMode == CustomTiles)
        tile += _customStart;
    auto value = static_cast<float>(_blend ? tile : std::trunc(tile));
    std::memcpy(extraData, &value, sizeof(value));
}

void ParticleTextureTile::describeVertexLayout(ParticleSystem&, ParticleSystem::VertexLayout& layout)
{
    layout.attributes.emplace_back(1, "TextureTile");
    if (osg::ref_ptr<EffectAttribute> effect = EffectCache::instance().getEffect(textureTileEffectText(_blend)))
        layout.stateAttributes.emplace_back(effect.get());
    layout.uniforms.push_back(_tileSize);
}

} // namespace quvfx
