#include "gui/QuvGUIHandler.h"

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "gui/QuvCanvasPickSurface.h"
#include "gui/QuvGUINode.h"
#include "render/QuvWindow.h"
#include "scene/QuvObjectData.h"

#include <osg/Notify>

#include <algorithm>

namespace {

// Node mask bit of GUI picking.
constexpr unsigned kGUIMask = 4u;
// QuvWindow::Pick's code for the overlay, the screen layer and the canvases.
constexpr int kGUILayers = -3;

osg::ref_ptr<QuvGUIHandler>& slot()
{
    static osg::ref_ptr<QuvGUIHandler>* handler = new osg::ref_ptr<QuvGUIHandler>;
    return *handler;
}

QuvContext& currentContext() { return QuvEngineState::get().context(); }

bool lies(const osg::NodePath& path, const osg::Node* node)
{
    return std::find(path.begin(), path.end(), node) != path.end();
}

} // namespace

QuvGUIHandler::QuvGUIHandler() { QuvGUICanvas::addObserver(this); }

QuvGUIHandler::~QuvGUIHandler()
{
    osg::notify(osg::DEBUG_INFO) << "** DEBUG: Deleting QuvGUIHandler" << std::endl;
    QuvGUICanvas::removeObserver(this);
    if (_focusNode.valid())
        _focusNode->setFocus(false);
}

QuvGUIHandler* QuvGUIHandler::find() { return slot().get(); }

void QuvGUIHandler::setInstance(QuvGUIHandler* handler) { slot() = handler; }

void QuvGUIHandler::handleEvent(const quv::Event& event) { dispatch(event, nullptr); }

// ---- Focus and modal nodes -----------------------------------------------------------

void QuvGUIHandler::setFocus(QuvGUINode* node, QuvPickSurface* owner)
{
    if (_dispatching)
    {
        _pendingNode = node;
        _pendingOwner = owner;
        _pendingFocus = true;
        return;
    }
    applyFocus(node, owner);
}

void QuvGUIHandler::applyFocus(QuvGUINode* node, QuvPickSurface* owner)
{
    if (node == _focusNode.get() && owner == _focusOwner.get())
        return;
    if (hasFocus())
    {
        osg::ref_ptr<QuvGUINode> old = _focusNode;
        _focusNode = nullptr;
        _focusOwner = nullptr;
        old->setFocus(false);
    }
    if (node && owner && node->GetID() != -1)
    {
        _focusNode = node;
        _focusOwner = owner;
        node->setFocus(true);
    }
}

int QuvGUIHandler::getFocusedNodeId() const { return hasFocus() ? _focusNode->GetID() : -1; }

quv::Object* QuvGUIHandler::getFocusOwner() const { return hasFocus() ? _focusOwner->getOwner() : nullptr; }

QuvGUINode* QuvGUIHandler::getFocusNode() const { return hasFocus() ? _focusNode.get() : nullptr; }

void QuvGUIHandler::setModal(QuvNode* node, bool modal)
{
    if (!node)
        return;
    _modalNodes.remove_if([node](const osg::ref_ptr<QuvNode>& entry) { return entry.get() == node; });
    if (modal)
        _modalNodes.push_back(node);
}

QuvNode* QuvGUIHandler::getModalNode() const { return _modalNodes.empty() ? nullptr : _modalNodes.back().get(); }

// ---- Hits ----------------------------------------------------------------------------

QuvGUINode* QuvGUIHandler::guiNodeOf(const osg::Node* node) const
{
    const auto* data = dynamic_cast<const QuvNodeData*>(node->getUserData());
    if (!data)
        return nullptr;
    return dynamic_cast<QuvGUINode*>(currentContext().nodes.get(data->id));
}

QuvGUINode* QuvGUIHandler::guiNodeFromHit(const Hit& hit) const
{
    if (QuvNode* modal = getModalNode())
        if (!lies(hit.nodePath, modal->getTransform()))
            return nullptr;
    for (auto it = hit.nodePath.rbegin(); it != hit.nodePath.rend(); ++it)
        if (QuvGUINode* node = guiNodeOf(*it))
            return node;
    return nullptr;
}

QuvGUIHandler::HoverSet QuvGUIHandler::collectGUINodes(const Hit& hit) const
{
    HoverSet set;
    for (const osg::Node* node : hit.nodePath)
        if (QuvGUINode* gui = guiNodeOf(node))
            set.insert(gui);
    return set;
}

QuvGUIHandler::Picked QuvGUIHandler::pickNode(float x, float y, QuvPickSurface* surface)
{
    _input.hitDrawable = nullptr;
    Picked picked;
    const Hit* won = nullptr;
    QuvPickHits hits;
    QuvPickSurfaceList surfaces;
    if (hasFocus())
    {
        _focusOwner->pick(x, y, kGUIMask, QuvPickSurface::DRAWING_ORDER, hits);
        for (const Hit& hit : hits)
            if (guiNodeFromHit(hit) == _focusNode.get())
            {
                won = &hit;
                picked = {_focusNode, _focusOwner};
                break;
            }
    }
    else if (surface)
    {
        surface->pick(x, y, kGUIMask, QuvPickSurface::DRAWING_ORDER, hits);
        for (const Hit& hit : hits)
        {
            QuvGUINode* node = guiNodeFromHit(hit);
            if (node && node->getEnabled())
            {
                won = &hit;
                picked = {node, surface};
                break;
            }
        }
    }
    else
    {
        std::vector<osg::ref_ptr<QuvWindow>> windows;
        currentContext().windows.forEach([&windows](int, QuvWindow* window) { windows.push_back(window); });
        for (const osg::ref_ptr<QuvWindow>& window : windows)
        {
            hits.clear();
            surfaces.clear();
            window->Pick(x, y, kGUILayers, kGUIMask, hits, -1, 0, &surfaces);
            for (std::size_t i = 0; i < hits.size() && !won; ++i)
            {
                QuvGUINode* node = guiNodeFromHit(hits[i]);
                if (node && node->getEnabled())
                {
                    won = &hits[i];
                    picked = {node, surfaces[i]};
                }
            }
            if (won)
                break;
        }
    }
    if (won)
    {
        _input.hitDrawable = won->drawable;
        picked.owner->getSurfacePosition(x, y, _input.x, _input.y);
    }
    return picked;
}

// ---- Hover ---------------------------------------------------------------------------

void QuvGUIHandler::updateHover(quv::Object* owner, const HoverSet& set,
                                std::vector<osg::ref_ptr<QuvGUINode>>& changed)
{
    auto entry = _hoverSets.find(owner);
    const bool hasEntry = entry != _hoverSets.end() && !entry->second.empty();
    auto collect = [&changed](QuvGUINode* node, bool hover) {
        node->setHover(hover);
        if (node->getWantsHover())
            changed.push_back(node);
    };
    if (set.empty())
    {
        if (entry != _hoverSets.end())
            clearHover(owner, changed);
        return;
    }
    if (!hasEntry)
    {
        for (QuvGUINode* node : set)
            collect(node, true);
        _hoverSets[owner] = set;
        return;
    }
    if (entry->second == set)
        return;
    const HoverSet old = entry->second;
    for (QuvGUINode* node : old)
        if (!set.count(node))
            collect(node, false);
    for (QuvGUINode* node : set)
        if (!old.count(node))
            collect(node, true);
    _hoverSets[owner] = set;
}

void QuvGUIHandler::clearHover(quv::Object* owner, std::vector<osg::ref_ptr<QuvGUINode>>& changed)
{
    auto entry = _hoverSets.find(owner);
    if (entry == _hoverSets.end())
        return;
    const HoverSet old = entry->second;
    _hoverSets.erase(entry);
    for (QuvGUINode* node : old)
    {
        node->setHover(false);
        if (node->getWantsHover())
            changed.push_back(node);
    }
}

void QuvGUIHandler::updateHoverAt(float x, float y, QuvPickSurface* surface)
{
    if (hasFocus())
        return;
    std::vector<osg::ref_ptr<QuvGUINode>> changed;
    QuvPickHits hits;
    if (surface)
    {
        surface->pick(x, y, kGUIMask, QuvPickSurface::DRAWING_ORDER | QuvPickSurface::EVENT_CHILDREN, hits);
        HoverSet set;
        for (const Hit& hit : hits)
            if (guiNodeFromHit(hit))
            {
                set = collectGUINodes(hit);
                break;
            }
        updateHover(surface->getOwner(), set, changed);
    }
    else
    {
        std::map<quv::Object*, HoverSet> found;
        std::vector<osg::ref_ptr<QuvWindow>> windows;
        currentContext().windows.forEach([&windows](int, QuvWindow* window) { windows.push_back(window); });
        for (const osg::ref_ptr<QuvWindow>& window : windows)
        {
            hits.clear();
            QuvPickSurfaceList surfaces;
            window->Pick(x, y, kGUILayers, kGUIMask, hits, -1, QuvPickSurface::EVENT_CHILDREN, &surfaces);
            for (std::size_t i = 0; i < hits.size(); ++i)
            {
                quv::Object* owner = surfaces[i]->getOwner();
                if (found.count(owner) || !guiNodeFromHit(hits[i]))
                    continue;
                found[owner] = collectGUINodes(hits[i]);
            }
        }
        for (const auto& entry : found)
            updateHover(entry.first, entry.second, changed);
        std::vector<quv::Object*> gone;
        for (const auto& entry : _hoverSets)
        {
            if (found.count(entry.first))
                continue;
            // A canvas whose cursor does not follow the pointer keeps its
            // hover until its cursor moves.
            auto* canvas = dynamic_cast<QuvGUICanvas*>(entry.first);
            if (canvas && !(canvas->getMouseStyle() &
                            (QuvGUICanvas::STYLE_RELATIVE | QuvGUICanvas::STYLE_FOLLOW_POINTER)))
                continue;
            gone.push_back(entry.first);
        }
        for (quv::Object* owner : gone)
            clearHover(owner, changed);
    }
    for (const osg::ref_ptr<QuvGUINode>& node : changed)
        node->sendEvent(HoverEvent(node->GetID(), node->getHover() ? 1 : 0), 0);
}

QuvGUIHandler::HoverSet QuvGUIHandler::getHoverSet(const quv::Object* owner) const
{
    auto entry = _hoverSets.find(const_cast<quv::Object*>(owner));
    return entry == _hoverSets.end() ? HoverSet() : entry->second;
}

void QuvGUIHandler::forgetHoverObject(const quv::Object* object)
{
    _hoverSets.erase(const_cast<quv::Object*>(object));
    const auto* node = dynamic_cast<const QuvGUINode*>(object);
    if (!node)
        return;
    for (auto entry = _hoverSets.begin(); entry != _hoverSets.end();)
    {
        entry->second.erase(const_cast<QuvGUINode*>(node));
        entry = entry->second.empty() ? _hoverSets.erase(entry) : std::next(entry);
    }
}

void QuvGUIHandler::forgetContext(const QuvContext& context)
{
    auto belongs = [&context](const quv::Object* object) {
        if (!object)
            return false;
        const int id = object->GetID();
        return static_cast<const quv::Object*>(context.nodes.get(id)) == object ||
               static_cast<const quv::Object*>(context.windows.get(id)) == object;
    };
    if (hasFocus() && (belongs(_focusNode.get()) || belongs(getFocusOwner())))
        applyFocus(nullptr, nullptr);
    if (_pendingFocus && (belongs(_pendingNode.get())))
    {
        _pendingFocus = false;
        _pendingNode = nullptr;
        _pendingOwner = nullptr;
    }
    std::vector<const quv::Object*> gone;
    for (const auto& entry : _hoverSets)
    {
        if (belongs(entry.first))
            gone.push_back(entry.first);
        for (QuvGUINode* node : entry.second)
            if (belongs(node))
                gone.push_back(node);
    }
    for (const quv::Object* object : gone)
        forgetHoverObject(object);
}

// ---- Dispatch --------------------------------------------------------------------------

bool QuvGUIHandler::dispatch(const quv::Event& event, QuvPickSurface* surface)
{
    Picked picked;
    const float x = event.getX(), y = event.getY();
    switch (event.id)
    {
    case KEYDOWN_EVENT:
        _input.type = QuvGUIInput::KEY_DOWN;
        _input.key = event.getKey();
        break;
    case KEYUP_EVENT:
        _input.type = QuvGUIInput::KEY_UP;
        _input.key = event.getKey();
        break;
    case KEY_CHAR_EVENT:
        _input.type = QuvGUIInput::CHARACTER;
        _input.key = event.getKey();
        break;
    case MOUSEDOWN_EVENT:
        _input.type = QuvGUIInput::PRESS;
        _input.button = event.getButton();
        picked = pickNode(x, y, surface);
        break;
    case MOUSEUP_EVENT:
        _input.type = QuvGUIInput::RELEASE;
        _input.button = event.getButton();
        if (hasFocus())
            pickNode(x, y, surface);
        break;
    case MOUSE_MOVE_EVENT:
        _input.type = QuvGUIInput::MOVE;
        if (hasFocus())
        {
            _focusOwner->getSurfacePosition(x, y, _input.x, _input.y);
            if (_focusNode->getDragMode() == 2)
                pickNode(x, y, surface);
        }
        else
            updateHoverAt(x, y, surface);
        break;
    default: return false;
    }

    _input.focusAction = QuvGUIInput::KEEP_FOCUS;
    _input.flags = 0;
    _dispatching = true;
    bool consumed = false;
    bool passOn = true;
    if (hasFocus())
    {
        osg::ref_ptr<QuvGUINode> focused = _focusNode;
        focused->sendEvent(event, 0);
        passOn = false;
        if (!event.handled)
        {
            consumed = focused->handleInput(_input);
            if (_input.focusAction == QuvGUIInput::GIVE_UP_FOCUS)
            {
                _focusNode = nullptr;
                _focusOwner = nullptr;
                focused->setFocus(false);
            }
            if (_input.flags & QuvGUIInput::SEND_BUTTON_EVENT)
                QuvGUINode::sendButtonEvent(*focused, 0);
            passOn = (_input.flags & QuvGUIInput::PASS_PRESS_ON) != 0;
            if (passOn && !_pendingFocus && event.id == MOUSEDOWN_EVENT)
            {
                picked = pickNode(x, y, surface);
                _input.focusAction = QuvGUIInput::KEEP_FOCUS;
                _input.flags = 0;
            }
        }
    }
    bool result = consumed;
    if (!hasFocus() && passOn && !_pendingFocus && picked.node.valid())
    {
        osg::ref_ptr<QuvGUINode> node = picked.node;
        node->sendEvent(event, 0);
        // A handler that marked the event handled keeps the widget out of it;
        // the event then goes on to the script unstopped.
        if (!event.handled)
        {
            // The widget always sees the press, also when the focused one consumed it first.
            const bool taken = node->handleInput(_input);
            result = consumed || taken;
            if (_input.focusAction == QuvGUIInput::TAKE_FOCUS && node->GetID() != -1)
            {
                _focusNode = node;
                _focusOwner = picked.owner;
                node->setFocus(true);
                if (_input.flags & QuvGUIInput::SEND_BUTTON_EVENT)
                    QuvGUINode::sendButtonEvent(*node, 1);
            }
        }
    }
    _dispatching = false;
    if (_pendingFocus)
    {
        _pendingFocus = false;
        osg::ref_ptr<QuvGUINode> node = _pendingNode;
        osg::ref_ptr<QuvPickSurface> owner = _pendingOwner;
        _pendingNode = nullptr;
        _pendingOwner = nullptr;
        applyFocus(node.get(), owner.get());
    }
    if (result)
        event.setStop();
    return result;
}

void QuvGUIHandler::cursorMoved(QuvGUICanvas* canvas)
{
    if (hasFocus())
    {
        if (_focusOwner->getOwner() == canvas)
            dispatch(DummyMouseMoveEvent(), nullptr);
        return;
    }
    osg::ref_ptr<QuvPickSurface> surface = new QuvCanvasPickSurface(canvas, nullptr);
    dispatch(DummyMouseMoveEvent(), surface.get());
}
