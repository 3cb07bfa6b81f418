#pragma once
// QuvVideoTex: a media player whose video is shown as a texture. Its graph
// ends in a CTextureRenderer; once per frame the media step swaps the newest
// decoded frame into the image of its QuvTexture. Scripts reach the texture
// through the player's id (Quv::Tex_Get with kind 1).
//
// Main thread, but for what the player and the renderer say of themselves.

#include "media/QuvAudio.h"

#include <osg/ref_ptr>

#include <memory>
#include <set>

class CTextureRenderer;
class QuvTexture;

class QuvVideoTex : public QuvAudio
{
public:
    QuvVideoTex();
    // Leaves the set of video textures, ends the graph, then frees the renderer.
    ~QuvVideoTex() override;

    // Stores the first id and marks the texture with (id, kind 1); an opened
    // video then joins the video textures the media step updates (open runs
    // unlocked for other script threads, which must not see it half made).
    void SetID(int id) override;
    // Clears the texture's mark; the id becomes -1.
    void Remove() override;
    bool isVideo() const override { return true; }
    // Opens the video with its texture: type -1 picks a rectangle texture for
    // sizes that are not powers of two, else 2D. False, logged, on failure.
    // Changes nothing but the new player, so it may run while script threads do.
    bool open(const std::string& path, int type, int device);

    QuvTexture* getTexture() const { return _texture.get(); }
    CTextureRenderer* getRenderer() const { return _renderer.get(); }
    // -1 toggles live update, other values set it.
    void setLiveUpdate(int mode);
    // Marks a frame placed without live update as modified.
    void updateImage();

    // Swaps the newest frame of every video texture into its image.
    static void updateAll();
    // Whether n is a power of two above 0.
    static bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

private:
    using QuvAudio::open;

    osg::ref_ptr<QuvTexture> _texture;
    std::unique_ptr<CTextureRenderer> _renderer;
    static std::set<QuvVideoTex*>& all();
};

// The texture of the video texture with that media id in the current
// context; null when the id names no video texture (media/QuvMediaFacade.cpp).
QuvTexture* quvVideoTexture(int id);
