// The attachments of a render node: textures, mipmaps, sample counts and the
// refresh that makes the camera rebuild its frame buffer.

#include "render/QuvRenderNode.h"

#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "render/QuvRenderNodePrivate.h"

#include <algorithm>

namespace {

int intOption(const char* name, int defaultValue)
{
    const QuvOptions* options = QuvEngineState::get().options.get();
    return options ? options->getInt(name, defaultValue) : defaultValue;
}

// A negative component is chosen by the texture's pixel format.
osg::Camera::BufferComponent componentFor(QuvTexture* texture, int component)
{
    if (component >= 0)
        return static_cast<osg::Camera::BufferComponent>(component);
    const int format = texture ? QuvTexture::formatFromInternalFormat(texture->GetTexture()) : -1;
    if (format >= 6 && format <= 9)
        return osg::Camera::DEPTH_BUFFER;
    if (format == 15)
        return osg::Camera::PACKED_DEPTH_STENCIL_BUFFER;
    return osg::Camera::COLOR_BUFFER;
}

} // namespace

int QuvRenderNodePrivate::effectiveSamples() const
{
    if (multiSamples >= 0)
        return multiSamples;
    const int fromGL = intOption("gl.multiSamples", -1);
    if (fromGL >= 0)
        return fromGL;
    return std::max(intOption("quv.antialias", 0), 0);
}

int QuvRenderNodePrivate::getColorSamples(int component) const
{
    if (component != osg::Camera::COLOR_BUFFER)
        return 0;
    const int samples = std::min(colorSamples, effectiveSamples());
    if (samples >= 0)
        return samples;
    return std::max(intOption("quv.antialias.colorSamples", 0), 0);
}

void QuvRenderNode::refresh()
{
    auto& registry = textureRenderNodes();
    for (const auto& attached : _rn->textures)
    {
        QuvTexture* texture = attached.second.get();
        if (!texture->GetInheritSize())
            continue;
        texture->ResetSize();
        const auto entry = registry.find(attached.second);
        if (entry != registry.end())
            for (QuvRenderNodePrivate* sharing : entry->second)
                sharing->dropCache();
    }
    _rn->dropCache();
}

void QuvRenderNode::SetGenerateMipMaps(bool on)
{
    _rn->generateMipMaps = on;
    applyMipMaps();
}

bool QuvRenderNode::GetGenerateMipMaps() const { return _rn->generateMipMaps; }

void QuvRenderNode::SetMultiSamples(int samples)
{
    _rn->multiSamples = samples;
    applySamples();
}

int QuvRenderNode::GetMultiSamples() const { return _rn->multiSamples; }

void QuvRenderNode::applyMipMaps()
{
    bool changed = false;
    for (auto& entry : _rn->camera->getBufferAttachmentMap())
    {
        const bool wanted = entry.first == osg::Camera::COLOR_BUFFER && _rn->generateMipMaps;
        if (entry.second._mipMapGeneration != wanted)
        {
            entry.second._mipMapGeneration = wanted;
            changed = true;
        }
    }
    if (changed)
        refresh();
}

void QuvRenderNode::applySamples()
{
    bool changed = false;
    for (auto& entry : _rn->camera->getBufferAttachmentMap())
    {
        const auto samples =
            static_cast<unsigned>(entry.first == osg::Camera::COLOR_BUFFER ? _rn->effectiveSamples() : 0);
        const auto colorSamples = static_cast<unsigned>(_rn->getColorSamples(entry.first));
        if (entry.second._multisampleSamples != samples || entry.second._multisampleColorSamples != colorSamples)
        {
            entry.second._multisampleSamples = samples;
            entry.second._multisampleColorSamples = colorSamples;
            changed = true;
        }
    }
    if (changed)
        refresh();
}

void QuvRenderNode::SetRenderTexture(QuvTexture* texture, int component, int face)
{
    const osg::Camera::BufferComponent buffer = componentFor(texture, component);
    osg::Camera& camera = *_rn->camera;
    const auto held = _rn->textures.find(buffer);
    if (!texture && held == _rn->textures.end() && camera.getBufferAttachmentMap().count(buffer) == 0)
        return;
    if (held != _rn->textures.end())
    {
        auto& registry = textureRenderNodes();
        const auto entry = registry.find(held->second);
        if (entry != registry.end())
        {
            entry->second.erase(_rn.get());
            if (entry->second.empty())
                registry.erase(entry);
        }
    }
    camera.detach(buffer);
    _rn->textures.erase(buffer);
    if (texture)
    {
        if (texture->GetType() == 3)
            face = QuvTexture::toCubeFace(face);
        const bool color = buffer == osg::Camera::COLOR_BUFFER;
        const int samples = color ? _rn->effectiveSamples() : 0;
        camera.attach(buffer, texture->GetTexture(), 0, static_cast<unsigned>(face), color && _rn->generateMipMaps,
                      static_cast<unsigned>(samples), static_cast<unsigned>(_rn->getColorSamples(buffer)));
        _rn->textures[buffer] = texture;
        textureRenderNodes()[texture].insert(_rn.get());
    }
    refresh();
}

QuvTexture* QuvRenderNode::GetRenderTexture(int component) const
{
    const auto held = _rn->textures.find(component);
    return held == _rn->textures.end() ? nullptr : held->second.get();
}

void QuvRenderNode::updateAll()
{
    for (QuvRenderNode* node : allRenderNodes())
    {
        if (!node->_rn->autoViewport)
            continue;
        for (const auto& attached : node->_rn->textures)
            if (attached.second->GetInheritSize())
            {
                node->refresh();
                break;
            }
    }
}

void QuvRenderNode::initAll()
{
    for (QuvRenderNode* node : allRenderNodes())
        if (node->_rn->multiSamples < 0)
            node->applySamples();
}

void QuvRenderNode::textureChanged(QuvTexture* texture)
{
    auto& registry = textureRenderNodes();
    const auto entry = registry.find(texture);
    if (entry != registry.end())
        for (QuvRenderNodePrivate* node : entry->second)
            node->dropCache();
}
