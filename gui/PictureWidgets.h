#pragma once
// What the widgets drawn with theme pictures (checkbox, slider) share: their
// quads' texture coordinates, the switches of active and inactive pictures,
// and the tint colour that their colour operations set.

#include <osg/Array>
#include <osg/Drawable>
#include <osg/Switch>

#include <initializer_list>
#include <string>

// Texture coordinates of a quad laid out left top, left bottom, right bottom, right top.
osg::Vec2Array* unitQuadTexCoords();
// A switch named `name` of two geodes holding the drawables, "<name>_inactive"
// (child 0) and "<name>_active" (child 1, shown).
osg::Switch* makePictureSwitch(const std::string& name, std::initializer_list<osg::Drawable*> drawables);
// Shows the active (enabled) or inactive child of the switch.
void showPictures(osg::Switch& pictures, bool enabled);
// Red, green and blue of the first colour (its alpha kept), marked changed.
void setTint(osg::Vec4Array& colors, float r, float g, float b);
// Red, green and blue of the first colour into out (nothing for null).
void getTint(const osg::Vec4Array& colors, float* out);
