#pragma once
// QuvCustomChild: node kind 4, a model node driven by a custom-node plug-in.
// Its copy is a plain QuvChild (kind 0); its clone keeps the plug-in.

#include "scene/QuvChild.h"

class QuvCustomChild : public QuvChild
{
public:
    // A custom node without a plug-in (id -1).
    QuvCustomChild();

    // 4.
    int GetType() const override;
    // A new unregistered custom node with the same plug-in id, sharing the model.
    QuvNode* Clone() override;

    // The plug-in id; -1 until a plug-in is attached.
    int getPluginID() const { return _pluginId; }
    // Attaches the plug-in by its id in the custom plug-in table.
    void setPluginID(int id) { _pluginId = id; }

protected:
    ~QuvCustomChild() override;

private:
    int _pluginId = -1;
};
