#include "anim/particles/ParticleSystemDrawable.h"

#include "anim/particles/ParticleSystem.h"
#include "core/Clock.h"
#include "render/quvosg/StateApply.h"

#include <osg/GLExtensions>
#include <osg/State>
#include <osg/Texture2D>
#include <osgUtil/CullVisitor>
#include <osgUtil/Statistics>

#include <algorithm>

namespace quvfx {

namespace {

constexpr unsigned kFirstExtraAttribute = 10;
constexpr unsigned kInsertionsPerClockRead = 21;
constexpr double kSortBudgetSeconds = 0.001;

// Shared by every system: what an untextured particle multiplies its colour with.
osg::Texture2D* whiteTexture()
{
    static const osg::ref_ptr<osg::Texture2D> texture = [] {
        osg::ref_ptr<osg::Image> image = new osg::Image;
        image->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
        for (int i = 0; i < 4; ++i)
            image->data()[i] = 255;
        osg::ref_ptr<osg::Texture2D> white = new osg::Texture2D(image.get());
        white->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
        white->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
        return white;
    }();
    return texture.get();
}

// Whether unit 0 samples nothing that a state set put there.
bool unitZeroIsEmpty(osg::State& state)
{
    const osg::StateAttribute* applied = state.getLastAppliedTextureAttribute(0, osg::StateAttribute::TEXTURE);
    if (!applied)
        return true;
    return applied == quvosg::getGlobalDefaultTextureAttribute(state, 0, osg::StateAttribute::TEXTURE);
}

} // namespace

ParticleSystemDrawable::ParticleSystemDrawable()
{
    setUseDisplayList(false);
    setUseVertexBufferObjects(false);
    setDataVariance(osg::Object::DYNAMIC);
}

ParticleSystemDrawable::ParticleSystemDrawable(ParticleSystem* system) : ParticleSystemDrawable()
{
    _system = system;
    if (system)
        setName(system->getName());
}

ParticleSystemDrawable::ParticleSystemDrawable(const ParticleSystemDrawable& other, const osg::CopyOp& copyop)
    : osg::Drawable(other, copyop)
{
    setUseDisplayList(false);
    setUseVertexBufferObjects(false);
    setDataVariance(osg::Object::DYNAMIC);
}

void ParticleSystemDrawable::drawImplementation(osg::RenderInfo& renderInfo) const
{
    if (!_system || _system->getNumDrawnParticles() == 0)
        return;
    const unsigned count = _system->getNumDrawnParticles();
    const unsigned stride = _system->getVertexStride();
    const unsigned char* records = _system->getVertexData().data();
    if (_system->getVertexData().size() < static_cast<std::size_t>(stride) * count)
        return;
    osg::State& state = *renderInfo.getState();
    osg::GLExtensions* extensions = state.get<osg::GLExtensions>();

    bool whiteOnUnitZero = unitZeroIsEmpty(state);
    if (whiteOnUnitZero)
        quvosg::applyTextureAttribute(state, 0, whiteTexture());

    state.disableAllVertexArrays();
    state.unbindVertexBufferObject();
    state.unbindElementBufferObject();
    state.setVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), records);
    state.setColorPointer(4, GL_FLOAT, static_cast<GLsizei>(stride), records + 12, GL_FALSE);
    state.setTexCoordPointer(0, 2, GL_FLOAT, static_cast<GLsizei>(stride), records + 28);
    // The state tracks no raw generic arrays: they are set here and switched off after drawing.
    std::vector<GLuint> extraArrays;
    unsigned offset = 36;
    for (const auto& attribute : _system->getVertexAttributes())
    {
        const GLuint location = kFirstExtraAttribute + static_cast<GLuint>(extraArrays.size());
        extensions->glEnableVertexAttribArray(location);
        extensions->glVertexAttribPointer(location, attribute.first, GL_FLOAT, GL_FALSE,
                                          static_cast<GLsizei>(stride), records + offset);
        extraArrays.push_back(location);
        offset += 4 * static_cast<unsigned>(std::max(0, attribute.first));
    }

    const bool blending = state.getLastAppliedMode(GL_BLEND);
    if (blending)
    {
        glPushAttrib(GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
    }
    if (_indices.valid() && _indexCount > 0)
        glDrawElements(GL_POINTS, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, _indices->getDataPointer());
    else
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    if (blending)
        glPopAttrib();

    for (GLuint location : extraArrays)
        extensions->glDisableVertexAttribArray(location);
    if (whiteOnUnitZero)
        // Next state set without a texture on unit 0 must take the white one off again.
        state.haveAppliedTextureAttribute(0, whiteTexture());
}

void ParticleSystemDrawable::accept(osg::PrimitiveFunctor& functor) const
{
    auto* statistics = dynamic_cast<osgUtil::Statistics*>(&functor);
    if (!statistics || !_system || _system->getNumDrawnParticles() == 0)
        return;
    const unsigned count = _system->getNumDrawnParticles();
    statistics->setVertexArray(count, static_cast<const osg::Vec3*>(nullptr));
    statistics->drawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
}

void ParticleSystemDrawable::keepIndicesInStep(unsigned count)
{
    if (!_indices.valid())
        _indices = new osg::UIntArray;
    osg::UIntArray& indices = *_indices;
    const auto held = static_cast<unsigned>(indices.size());
    if (held < count)
    {
        for (unsigned i = held; i < count; ++i)
            indices.push_back(i);
    }
    else if (held > count)
    {
        // Survivors keep their order; the holes take the low indices from the tail, in order.
        unsigned next = count;
        for (unsigned i = 0; i < count; ++i)
        {
            if (indices[i] < count)
                continue;
            while (next < held && indices[next] >= count)
                ++next;
            if (next < held)
                indices[i] = indices[next++];
        }
        indices.resize(count);
    }
    _indexCount = count;
}

void ParticleSystemDrawable::sortByDistance(osgUtil::CullVisitor& visitor)
{
    const osg::FrameStamp* stamp = visitor.getFrameStamp();
    const int frame = stamp ? static_cast<int>(stamp->getFrameNumber()) : -1;
    if (frame == _lastSortFrame)
        return;
    _lastSortFrame = frame;
    if (!_system || _system->getNumDrawnParticles() == 0)
        return;
    const unsigned count = _system->getNumDrawnParticles();
    const unsigned stride = _system->getVertexStride();
    const std::vector<unsigned char>& records = _system->getVertexData();
    if (records.size() < static_cast<std::size_t>(stride) * count)
        return;
    keepIndicesInStep(count);

    const osg::Vec3 eye = visitor.getEyeLocal();
    _distances.resize(count);
    for (unsigned i = 0; i < count; ++i)
    {
        const auto* position = reinterpret_cast<const float*>(records.data() + static_cast<std::size_t>(stride) * i);
        _distances[i] = (osg::Vec3(position[0], position[1], position[2]) - eye).length2();
    }

    // Insertion sort, farthest first, from last frame's order: nearly sorted, so nearly linear.
    unsigned* indices = &(*_indices)[0];
    const double start = quv::getTime();
    for (unsigned i = 1; i < count; ++i)
    {
        const unsigned moving = indices[i];
        const float distance = _distances[moving];
        unsigned j = i;
        for (; j > 0 && _distances[indices[j - 1]] < distance; --j)
            indices[j] = indices[j - 1];
        indices[j] = moving;
        if (i % kInsertionsPerClockRead == 0 && quv::getTime() - start > kSortBudgetSeconds)
            break;
    }
}

} // namespace quvfx
