#include "gui/PictureWidgets.h"

#include <osg/Geode>

osg::Vec2Array* unitQuadTexCoords()
{
    osg::Vec2Array* coords = new osg::Vec2Array;
    coords->push_back(osg::Vec2(0.0f, 1.0f));
    coords->push_back(osg::Vec2(0.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 0.0f));
    coords->push_back(osg::Vec2(1.0f, 1.0f));
    return coords;
}

osg::Switch* makePictureSwitch(const std::string& name, std::initializer_list<osg::Drawable*> drawables)
{
    osg::Switch* pictures = new osg::Switch;
    pictures->setName(name);
    for (const char* variant : {"_inactive", "_active"})
    {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->setName(name + variant);
        for (osg::Drawable* drawable : drawables)
            geode->addDrawable(drawable);
        pictures->addChild(geode.get(), false);
    }
    pictures->setValue(1, true);
    return pictures;
}

void showPictures(osg::Switch& pictures, bool enabled)
{
    pictures.setValue(0, !enabled);
    pictures.setValue(1, enabled);
}

void setTint(osg::Vec4Array& colors, float r, float g, float b)
{
    osg::Vec4f& tint = colors[0];
    tint.set(r, g, b, tint.a());
    colors.dirty();
}

void getTint(const osg::Vec4Array& colors, float* out)
{
    if (!out)
        return;
    out[0] = colors[0].r();
    out[1] = colors[0].g();
    out[2] = colors[0].b();
}
