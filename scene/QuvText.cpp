#include "scene/QuvText.h"

#include "scene/PostCopyVisitor.h"
#include "scene/QuvCopyFlags.h"

QuvText::QuvText() : _shared(new QuvTextPrivate)
{
    SetObjectName("Text");
    getTransform()->setFollowResolution(true);
}

QuvText::QuvText(osg::Geode* geode, QuvTextPrivate* shared, TextUtils::Settings* settings)
    : QuvTextNodeInterface(settings), _shared(shared)
{
    SetObjectName("Text");
    getTransform()->setFollowResolution(true);
    _model = geode;
}

void QuvText::initText(const char* text, int flags)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    _model = geode;
    if (flags & 1)
        _shared->drawable = TextUtils::createText3D();
    else
        _shared->drawable = TextUtils::createText();
    osgText::TextBase* drawable = getDrawable();
    TextUtils::lockText(drawable);
    Reset();
    SetText(text);
    // The stored alignment equals the settings', so set it on the drawable directly.
    drawable->setAlignment(static_cast<osgText::TextBase::AlignmentType>(_textSettings->alignment));
    TextUtils::unlockText(drawable);
    geode->addDrawable(drawable);
}

void QuvText::setScreenText()
{
    _shared->screenText = true;
    QuvTextNodeInterface::SetFontSize(100);
}

void QuvText::Reset()
{
    QuvNode::Reset();
    osgText::TextBase* drawable = getDrawable();
    if (!drawable)
        return;
    drawable->setColor(osg::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    drawable->setCharacterSize(1.0f);
    drawable->setFontResolution(64, 64);
    SetAlignment(9, nullptr);
    if (_shared->screenText)
        QuvTextNodeInterface::SetFontSize(100);
}

int QuvText::GetType() const { return 1; }

QuvNode* QuvText::Copy()
{
    osg::ref_ptr<osg::Node> copy = cloneSceneGraph(_model.get(), osg::CopyOp(kModelCopyFlags));
    osg::Geode* geode = copy ? copy->asGeode() : nullptr;
    if (!geode)
        return nullptr;
    for (unsigned i = 0; i < geode->getNumDrawables(); ++i)
    {
        auto* drawable = dynamic_cast<osgText::TextBase*>(geode->getDrawable(i));
        if (!drawable)
            continue;
        osg::ref_ptr<QuvTextPrivate> shared = new QuvTextPrivate;
        shared->text = _shared->text;
        shared->drawable = drawable;
        auto* node = new QuvText(geode, shared.get(), new TextUtils::Settings(*_textSettings));
        TextUtils::applySettings(drawable, shared->text, *_textSettings);
        return node;
    }
    return nullptr;
}

QuvNode* QuvText::Clone()
{
    return new QuvText(dynamic_cast<osg::Geode*>(_model.get()), _shared.get(), _textSettings.get());
}

void QuvText::SetColor(float r, float g, float b, const char* /*name*/, int which, int /*flags*/)
{
    if (osgText::TextBase* drawable = getDrawable())
        TextUtils::setTextColor(drawable, r, g, b, which);
}

void QuvText::GetColor(float* out, const char* /*name*/, int which, int /*flags*/)
{
    out[0] = out[1] = out[2] = 0.0f;
    if (osgText::TextBase* drawable = getDrawable())
        TextUtils::getTextColor(drawable, out, which);
}

void QuvText::SetAlpha(float alpha, const char* /*name*/, int /*flags*/)
{
    if (osgText::TextBase* drawable = getDrawable())
        TextUtils::setTextAlpha(drawable, alpha);
}

float QuvText::GetAlpha(const char* /*name*/, int /*flags*/)
{
    osgText::TextBase* drawable = getDrawable();
    return drawable ? drawable->getColor().a() : 1.0f;
}

void QuvText::SetEncoding(int encoding)
{
    QuvNode::SetEncoding(encoding);
    if (osgText::TextBase* drawable = getDrawable())
        TextUtils::setText(drawable, _shared->text, _textSettings->encoding);
}

void QuvText::SetText(const char* text)
{
    const std::string value = text ? text : "";
    if (value == _shared->text)
        return;
    _shared->text = value;
    if (osgText::TextBase* drawable = getDrawable())
        TextUtils::setText(drawable, value, _textSettings->encoding);
    textSettingsChanged();
}

const char* QuvText::GetText() { return _shared->text.c_str(); }

void QuvText::SetAlignment(int alignment, const char* /*part*/)
{
    if (alignment == _textSettings->alignment)
        return;
    _textSettings->alignment = alignment;
    if (osgText::TextBase* drawable = getDrawable())
        drawable->setAlignment(static_cast<osgText::TextBase::AlignmentType>(alignment));
    textSettingsChanged();
}

int QuvText::GetAlignment(const char* /*part*/) { return _textSettings->alignment; }

void QuvText::boxDirty(QuvTransform* transform)
{
    osgText::TextBase* drawable = getDrawable();
    if (drawable && !transform->getBoxEnabled())
        TextUtils::applySettings(drawable, _shared->text, *_textSettings);
}

void QuvText::boxRectChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
    textSettingsChanged();
}

void QuvText::boxResolutionChanged(QuvTransform* /*transform*/, const QuvBoxTransform::BoxState& state)
{
    setPixelAligned(state.pixelSnap);
    setResolutionScale(state.scale);
}

void QuvText::textSettingsChanged()
{
    osgText::TextBase* drawable = getDrawable();
    if (!drawable || !getTransform()->getBoxEnabled())
        return;
    float rect[4];
    getTransform()->getBoxState().getRect(rect);
    TextUtils::layoutText(drawable, _shared->text, rect, *_textSettings);
}
