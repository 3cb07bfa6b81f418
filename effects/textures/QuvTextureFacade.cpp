#include "core/Quv.h"

#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "core/QuvYieldManager.h"
#include "effects/textures/QuvTexture.h"
#include "gui/QuvSplashScreenManager.h"
#include "media/QuvVideoTex.h"
#include "scene/QuvAsyncLoadManager.h"

#include <osg/Image>
#include <osg/Notify>

#include <algorithm>
#include <string>

namespace {

// The member's work on the texture of (id, kind), or the default when there is none.
template <class Result, class Work>
Result withTexture(Quv& engine, int id, int kind, Result fallback, Work work)
{
    QuvTexture* texture = engine.Tex_Get(id, kind);
    return texture ? work(*texture) : fallback;
}

template <class Work>
void withTexture(Quv& engine, int id, int kind, Work work)
{
    if (QuvTexture* texture = engine.Tex_Get(id, kind))
        work(*texture);
}

// Registers a texture made here; -1 (dropping it) for null.
int registerTexture(Quv& engine, QuvTexture* made)
{
    osg::ref_ptr<QuvTexture> texture = made;
    if (!texture)
        return -1;
    engine.ResourceContext_AddResource(texture.get());
    return engineContext().textures.addObject(texture.get());
}

void applyLoadHint(Quv& engine, QuvTexture& texture)
{
    if (const int hint = engine.Option_GetInt("quv.texture.hint", 0))
        texture.Hint(hint);
}

// The reads run unlocked for other script threads; what they read is the
// caller's alone until it is placed.
osg::ref_ptr<osg::Image> readImageUnlocked(const char* file)
{
    QuvYieldScope yield;
    return QuvTexture::ReadImageFile(file);
}

osg::ref_ptr<osg::Image> readImageUnlocked(const char* name, const char* buffer, unsigned size)
{
    QuvYieldScope yield;
    return QuvTexture::ReadImageBuffer(name, buffer, size);
}

} // namespace

QuvTexture* Quv::Tex_Get(int id, int kind)
{
    if (kind == 1)
        return quvVideoTexture(id);
    if (kind != 0)
        return nullptr;
    return engineContext().textures.get(id);
}

// --- Adding ---

int Quv::AddTexture(const char* file, int kind, int flags)
{
    const std::string name = file ? file : "";
    if (flags & (0x08 | 0x10))
    {
        // Names compare exactly: two spellings may be two files here.
        QuvIDTable<QuvTexture>& textures = engineContext().textures;
        for (int id = 0; id < textures.size(); ++id)
        {
            QuvTexture* cached = textures.get(id);
            if (!cached || cached->GetType() != kind || cached->GetFilename() != name)
                continue;
            return (flags & 0x10) ? id : Tex_Copy(id, 0);
        }
    }
    osg::ref_ptr<QuvTexture> texture = new QuvTexture(kind);
    if (flags & 0x20)
        QuvAsyncLoadManager::get().loadTexture(texture.get(), name.c_str(), nullptr, 0, 0, flags);
    else if (!texture->SetLoadedImage(name.c_str(), readImageUnlocked(name.c_str()).get(), 0))
        return -1;
    applyLoadHint(*this, *texture);
    return registerTexture(*this, texture.get());
}

int Quv::AddTexture(QuvTexture* texture) { return registerTexture(*this, texture); }

int Quv::AddTextureFromBuffer(const char* name, int kind, const char* buffer, unsigned size, int flags)
{
    osg::ref_ptr<QuvTexture> texture = new QuvTexture(kind);
    if (flags & 0x20)
        QuvAsyncLoadManager::get().loadTexture(texture.get(), name ? name : "", buffer, size, 0, flags);
    else if (!texture->SetLoadedImage(name, readImageUnlocked(name, buffer, size).get(), 0))
        return -1;
    applyLoadHint(*this, *texture);
    return registerTexture(*this, texture.get());
}

int Quv::AddRenderTexture(int kind, int format, int width, int height, int depth)
{
    osg::ref_ptr<QuvTexture> texture = new QuvTexture(kind);
    texture->SetFormat(format);
    texture->SetSize(width, height, depth);
    texture->SetFilter(0, GL_LINEAR);
    texture->SetFilter(1, GL_LINEAR);
    texture->SetWrap(0, GL_CLAMP_TO_EDGE);
    texture->SetWrap(1, GL_CLAMP_TO_EDGE);
    texture->SetMode(-22, 0);
    return registerTexture(*this, texture.get());
}

int Quv::AddBlankTexture(int kind, int format, int width, int height, int depth)
{
    return registerTexture(*this, QuvTexture::CreateBlankTexture(kind, format, width, height, depth));
}

int Quv::Tex_Copy(int id, int kind)
{
    QuvTexture* texture = kind == 0 ? Tex_Get(id, kind) : nullptr;
    if (!texture)
        return -1;
    QuvTexture* copy = texture->Copy();
    if (!copy)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to copy texture" << std::endl;
        return -1;
    }
    return registerTexture(*this, copy);
}

bool Quv::Tex_Remove(int id, int kind)
{
    if (kind == 1)
        return Media_Remove(id);
    if (kind != 0)
        return false;
    // The pending load announces status 0 while the texture still has its id.
    QuvAsyncLoadManager* loads = QuvAsyncLoadManager::find();
    if (QuvTexture* texture = loads ? Tex_Get(id, 0) : nullptr)
        loads->cancelLoad(texture);
    return quvRemoveFromTable(*this, engineContext().textures, id);
}

void Quv::Tex_Unapply(int id, int kind, int unit)
{
    withTexture(*this, id, kind, [unit](QuvTexture& t) { t.Unapply(unit); });
}

// --- Image data ---

// A script thread may remove the texture while the file is read: it is
// looked up again before the image is placed.
bool Quv::Tex_LoadFile(int id, const char* file, int face, int kind, int flags)
{
    QuvTexture* texture = kind == 0 ? Tex_Get(id, kind) : nullptr;
    if (!texture)
        return false;
    if (flags & 0x20)
    {
        QuvAsyncLoadManager::get().loadTexture(texture, file ? file : "", nullptr, 0, face, flags);
        return true;
    }
    osg::ref_ptr<osg::Image> image = readImageUnlocked(file);
    texture = Tex_Get(id, kind);
    return texture && texture->SetLoadedImage(file, image.get(), face);
}

bool Quv::Tex_LoadBuffer(int id, const char* name, const char* buffer, unsigned size, int face, int kind, int flags)
{
    QuvTexture* texture = kind == 0 ? Tex_Get(id, kind) : nullptr;
    if (!texture)
        return false;
    if (flags & 0x20)
    {
        QuvAsyncLoadManager::get().loadTexture(texture, name ? name : "", buffer, size, face, flags);
        return true;
    }
    osg::ref_ptr<osg::Image> image = readImageUnlocked(name, buffer, size);
    texture = Tex_Get(id, kind);
    return texture && texture->SetLoadedImage(name, image.get(), face);
}

bool Quv::Tex_SetImageData(int id, int format, int width, int height, int depth, const char* data, int size, int face)
{
    return withTexture(*this, id, 0, false, [&](QuvTexture& t) {
        return t.SetImageData(format, width, height, depth, data, size, face);
    });
}

// Only the writing of the texture's copy runs unlocked.
bool Quv::Tex_Save(int id, int kind, const char* file, int face)
{
    QuvTexture* texture = Tex_Get(id, kind);
    if (!texture)
        return false;
    Log_Print(-1, "Saving Texture: %s\n", file ? file : "");
    osg::ref_ptr<osg::Image> image = texture->ImageToSave(file, face);
    bool saved = false;
    if (image)
    {
        QuvYieldScope yield;
        saved = QuvTexture::WriteImageFile(*image, file);
    }
    clearSplashStatus();
    return saved;
}

bool Quv::Tex_SaveToBuffer(int id, int kind, const char* name, std::ostream& stream, int face, int type)
{
    return withTexture(*this, id, kind, false,
                       [&](QuvTexture& t) { return t.SaveToBuffer(name, stream, face, type); });
}

osg::Image* Quv::Tex_GetImage(int id, int kind, int face)
{
    return withTexture(*this, id, kind, static_cast<osg::Image*>(nullptr),
                       [face](QuvTexture& t) { return t.GetImage(face); });
}

const void* Quv::Tex_GetImageData(int id, int kind, int face, unsigned& size)
{
    size = 0;
    const osg::Image* image = Tex_GetImage(id, kind, face);
    if (!image || !image->data())
        return nullptr;
    size = image->getImageSizeInBytes() * static_cast<unsigned>(image->r());
    return image->data();
}

// --- Format and size ---

void Quv::Tex_SetPixelFormat(int id, int kind, int format)
{
    withTexture(*this, id, kind, [format](QuvTexture& t) { t.SetFormat(format); });
}

int Quv::Tex_GetPixelFormat(int id, int kind)
{
    return withTexture(*this, id, kind, -1, [](QuvTexture& t) { return t.GetFormat(); });
}

int Quv::Tex_GetPixelSize(int id, int kind)
{
    return withTexture(*this, id, kind, 0, [](QuvTexture& t) { return static_cast<int>(t.GetPixelSize()); });
}

int Quv::Tex_GetType(int id, int kind)
{
    return withTexture(*this, id, kind, 0, [](QuvTexture& t) { return t.GetType(); });
}

void Quv::Tex_GetSize(int id, int kind, int* out)
{
    std::fill(out, out + 3, 0);
    withTexture(*this, id, kind, [out](QuvTexture& t) { t.GetSize(out); });
}

const char* Quv::Tex_GetFilename(int id, int kind)
{
    return withTexture(*this, id, kind, static_cast<const char*>(nullptr),
                       [](QuvTexture& t) { return t.GetFilename().c_str(); });
}

// --- Sampling ---

void Quv::Tex_SetFilter(int id, int which, int mode, int kind)
{
    withTexture(*this, id, kind, [=](QuvTexture& t) { t.SetFilter(which, mode); });
}

int Quv::Tex_GetFilter(int id, int kind, int which)
{
    return withTexture(*this, id, kind, 0, [which](QuvTexture& t) { return t.GetFilter(which); });
}

void Quv::Tex_SetWrap(int id, int axis, int mode, int kind)
{
    withTexture(*this, id, kind, [=](QuvTexture& t) { t.SetWrap(axis, mode); });
}

int Quv::Tex_GetWrap(int id, int kind, int axis)
{
    return withTexture(*this, id, kind, 0, [axis](QuvTexture& t) { return t.GetWrap(axis); });
}

void Quv::Tex_SetBorderColor(int id, int kind, float r, float g, float b, float a)
{
    withTexture(*this, id, kind, [=](QuvTexture& t) { t.SetBorderColor(r, g, b, a); });
}

void Quv::Tex_GetBorderColor(int id, int kind, float* out)
{
    const float opaqueBlack[4] = {0, 0, 0, 1};
    std::copy(opaqueBlack, opaqueBlack + 4, out);
    withTexture(*this, id, kind, [out](QuvTexture& t) { t.GetBorderColor(out); });
}

void Quv::Tex_SetBorderRect(int id, int kind, float a, float b, float c, float d)
{
    withTexture(*this, id, kind, [=](QuvTexture& t) { t.SetBorderRect(a, b, c, d); });
}

void Quv::Tex_GetBorderRect(int id, int kind, float* out)
{
    std::fill(out, out + 4, 0.0f);
    withTexture(*this, id, kind, [out](QuvTexture& t) { t.GetBorderRect(out); });
}

void Quv::Tex_SetCompression(int id, int mode, int kind)
{
    withTexture(*this, id, kind, [mode](QuvTexture& t) { t.SetCompression(mode); });
}

int Quv::Tex_GetCompression(int id, int kind)
{
    return withTexture(*this, id, kind, 0, [](QuvTexture& t) { return t.GetCompression(); });
}

void Quv::Tex_SetAnisotropy(int id, float value, int kind)
{
    withTexture(*this, id, kind, [value](QuvTexture& t) { t.SetAnisotropy(value); });
}

float Quv::Tex_GetAnisotropy(int id, int kind)
{
    return withTexture(*this, id, kind, 1.0f, [](QuvTexture& t) { return t.GetAnisotropy(); });
}

void Quv::Tex_SetAutoScale(int id, int kind, bool on, const float* matrix)
{
    withTexture(*this, id, kind, [=](QuvTexture& t) { t.SetAutoScale(on, matrix); });
}

bool Quv::Tex_GetAutoScale(int id, int kind)
{
    return withTexture(*this, id, kind, false, [](QuvTexture& t) { return t.GetAutoScale(); });
}

void Quv::Tex_SetMode(int id, int kind, int mode, int value)
{
    withTexture(*this, id, kind, [=](QuvTexture& t) { t.SetMode(mode, value); });
}

int Quv::Tex_GetMode(int id, int kind, int mode)
{
    return withTexture(*this, id, kind, 0, [mode](QuvTexture& t) { return t.GetMode(mode); });
}

void Quv::Tex_Hint(int id, int kind, int flags)
{
    withTexture(*this, id, kind, [flags](QuvTexture& t) { t.Hint(flags); });
}

int Quv::Tex_GetAsyncStatus(int id, int kind)
{
    return withTexture(*this, id, kind, 0, [](QuvTexture& t) { return t.GetAsyncStatus(); });
}
