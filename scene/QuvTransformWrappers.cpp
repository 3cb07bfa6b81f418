// File wrappers of QuvTransform, registered when the library loads: the
// serializer "quv::QuvTransform" (.osgt, .osgb) and the dot-osg wrapper
// "QuvTransform" (.osg). The dot-osg reader needs the osgdb_deprecated_osg
// plug-in for the core classes around the transform.

#include "scene/QuvTransform.h"

#include <osgDB/DotOsgWrapper>
#include <osgDB/Input>
#include <osgDB/ObjectWrapper>
#include <osgDB/Output>
#include <osgDB/Serializer>

namespace {

// --- Dot-osg ---

bool readDotOsg(osg::Object& object, osgDB::Input& fr)
{
    QuvTransform& transform = static_cast<QuvTransform&>(object);
    bool matched = false;
    int value = 0;
    float v[4];
    if (fr.matchSequence("traverseChildren %i") && fr[1].getInt(value))
    {
        transform.setTraverseChildren(value != 0);
        fr += 2;
        matched = true;
    }
    if (fr.matchSequence("billboardMode %i") && fr[1].getInt(value))
    {
        transform.setBillboardMode(value);
        fr += 2;
        matched = true;
    }
    if (fr.matchSequence("translation %f %f %f") && fr[1].getFloat(v[0]) && fr[2].getFloat(v[1]) &&
        fr[3].getFloat(v[2]))
    {
        transform.setPosition(v[0], v[1], v[2], 0);
        fr += 4;
        matched = true;
    }
    // Single precision, normalised by setRotation.
    if (fr.matchSequence("rotation %f %f %f %f") && fr[1].getFloat(v[0]) && fr[2].getFloat(v[1]) &&
        fr[3].getFloat(v[2]) && fr[4].getFloat(v[3]))
    {
        transform.setRotation(v[0], v[1], v[2], v[3], 0);
        fr += 5;
        matched = true;
    }
    if (fr.matchSequence("scale %f %f %f") && fr[1].getFloat(v[0]) && fr[2].getFloat(v[1]) &&
        fr[3].getFloat(v[2]))
    {
        transform.setScale(v[0], v[1], v[2], 0);
        fr += 4;
        matched = true;
    }
    if (fr.matchSequence("center %f %f %f") && fr[1].getFloat(v[0]) && fr[2].getFloat(v[1]) &&
        fr[3].getFloat(v[2]))
    {
        transform.setCenter(v[0], v[1], v[2]);
        fr += 4;
        matched = true;
    }
    return matched;
}

bool writeDotOsg(const osg::Object& object, osgDB::Output& fw)
{
    const QuvTransform& transform = static_cast<const QuvTransform&>(object);
    const osg::Vec3f t = transform.getPosition(0);
    const osg::Quat r = transform.getRotation(0);
    const osg::Vec3f s = transform.getScale(0);
    const osg::Vec3f c = transform.getCenterValue();
    fw.indent() << "traverseChildren " << (transform.getTraverseChildren() ? 1 : 0) << std::endl;
    fw.indent() << "billboardMode " << transform.getBillboardMode() << std::endl;
    fw.indent() << "translation " << t.x() << " " << t.y() << " " << t.z() << std::endl;
    fw.indent() << "rotation " << r.x() << " " << r.y() << " " << r.z() << " " << r.w() << std::endl;
    fw.indent() << "scale " << s.x() << " " << s.y() << " " << s.z() << std::endl;
    fw.indent() << "center " << c.x() << " " << c.y() << " " << c.z() << std::endl;
    return true;
}

osgDB::RegisterDotOsgWrapperProxy dotOsgWrapper(new QuvTransform, "QuvTransform",
                                                "Object Node Transform QuvTransform Group", &readDotOsg,
                                                &writeDotOsg);

// --- Serializer ---

osg::Object* createTransform()
{
    return new QuvTransform;
}

void addProperties(osgDB::ObjectWrapper* wrapper)
{
    using C = QuvTransform;
    wrapper->addSerializer(new osgDB::PropByValSerializer<C, bool>("TraverseChildren", true,
                                                                    &C::getTraverseChildren,
                                                                    &C::setTraverseChildren),
                           osgDB::BaseSerializer::RW_BOOL);

    auto* billboard = new osgDB::EnumSerializer<C, int, void>("BillboardMode", C::NO_BILLBOARD,
                                                              &C::getBillboardMode, &C::setBillboardMode);
    billboard->add("NO_BILLBOARD", C::NO_BILLBOARD);
    billboard->add("VIEW_BILLBOARD", C::VIEW_BILLBOARD);
    billboard->add("YAXIS_BILLBOARD", C::YAXIS_BILLBOARD);
    billboard->add("VIEW_POS_BILLBOARD", C::VIEW_POS_BILLBOARD);
    wrapper->addSerializer(billboard, osgDB::BaseSerializer::RW_ENUM);

    wrapper->addSerializer(new osgDB::PropByRefSerializer<C, osg::Vec3f>("Translate", osg::Vec3f(),
                                                                          &C::getTranslationValue,
                                                                          &C::setTranslationValue),
                           osgDB::BaseSerializer::RW_VEC3F);
    // Stored as read, not normalised.
    wrapper->addSerializer(new osgDB::PropByRefSerializer<C, osg::Quat>("Rotation", osg::Quat(),
                                                                         &C::getRotationValue,
                                                                         &C::setRotationValue),
                           osgDB::BaseSerializer::RW_QUAT);
    wrapper->addSerializer(new osgDB::PropByRefSerializer<C, osg::Vec3f>("Scale", osg::Vec3f(1.0f, 1.0f, 1.0f),
                                                                          &C::getScaleValue, &C::setScaleValue),
                           osgDB::BaseSerializer::RW_VEC3F);
    wrapper->addSerializer(new osgDB::PropByRefSerializer<C, osg::Vec3f>("Center", osg::Vec3f(),
                                                                          &C::getCenterValue,
                                                                          &C::setCenterValue),
                           osgDB::BaseSerializer::RW_VEC3F);
}

osgDB::RegisterWrapperProxy serializerWrapper(&createTransform, "quv::QuvTransform",
                                              "osg::Object osg::Node osg::Group osg::Transform quv::QuvTransform",
                                              &addProperties);

} // namespace
