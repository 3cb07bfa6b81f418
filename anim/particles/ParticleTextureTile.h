#pragma once
// quvfx::ParticleTextureTile: picks, per particle and over its life, a tile of
// a texture atlas of TileX × TileY tiles and hands the tile index to the
// drawing as the extra vertex attribute "TextureTile", with the uniform
// "TextureTileSize" (TileX, TileY, 1 / TileX, 1 / TileY). The Row and Tile
// values are counted in rows and tiles; their curves are rescaled when the
// number of rows or tile positions changes, so a curve over "all tiles" keeps
// covering all tiles.

#include <osg/Uniform>

#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleValue.h"

namespace quvfx {

class ParticleTextureTile : public ParticleSystem::Processor
{
public:
    enum RangeModes
    {
        AllTiles = 0,
        OneRowPerParticle = 1,
        CustomTiles = 2,
    };

    // A 1 × 1 atlas; Tile a linear curve from 0 to 1 over the life.
    ParticleTextureTile();
    // The copy computes its own tiling and uniform.
    ParticleTextureTile(const ParticleTextureTile& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ParticleTextureTile)

    int getPriority() const override { return 50; }
    // Draws the Row salt, then the Tile salt.
    void attach(ParticleSystem& system) override;
    // Writes the particle's tile offset (fractional only with Blend).
    void updateParticle(ParticleSystem& system, ParticleSystem::Particle& particle, double dt,
                        unsigned char* extraData) override;
    // One attribute "TextureTile" of 1 component, the tile effect (by Blend) and the tile size uniform.
    void describeVertexLayout(ParticleSystem& system, ParticleSystem::VertexLayout& layout) override;

    // Kept and written to files; nothing reads it.
    void setTopDown(bool topDown);
    bool getTopDown() const { return _topDown; }
    // Blend between neighbouring tiles by the fractional offset.
    void setBlend(bool blend);
    bool getBlend() const { return _blend; }
    // Tiles per row; below 1 becomes 1.
    void setTileX(int tiles);
    int getTileX() const { return _tileX; }
    // Rows; below 1 becomes 1.
    void setTileY(int rows);
    int getTileY() const { return _tileY; }
    // 0 all tiles, 1 one row per particle, 2 the custom range.
    void setRangeMode(int mode);
    int getRangeMode() const { return _rangeMode; }
    // Clamped to the atlas and put in order.
    void setCustomRange(int start, int end);
    int getCustomRangeStart() const { return _customStart; }
    int getCustomRangeEnd() const { return _customEnd; }
    // The largest offset a particle can get; -1 before the tiling is computed.
    int getHighestTileOffset() const { return _highestTileOffset; }
    osg::Uniform* getTileSizeUniform() const { return _tileSize.get(); }

    // Recomputes the range, rescales Row and Tile, updates the uniform and
    // marks the layouts of the systems it belongs to dirty.
    void updateTiling();

    ParticleValue Row;  // the row in range mode 1, at the birth phase
    ParticleValue Tile; // the tile offset over the life

protected:
    ~ParticleTextureTile() override = default;

private:
    bool _topDown = false;
    bool _blend = false;
    int _tileX = 1;
    int _tileY = 1;
    int _highestTileOffset = -1;
    int _customStart = 0;
    int _customEnd = 0;
    int _rangeMode = AllTiles;
    unsigned _rowSalt = 0;
    unsigned _tileSalt = 0;
    osg::ref_ptr<osg::Uniform> _tileSize;
};

} // namespace quvfx
