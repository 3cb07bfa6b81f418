#pragma once
// QuvUserTracker: the linkable bound to one transform of a user (object type
// 18, linkable type 7; position and orientation both ways). It takes its
// pose from a source linkable when one is set and answers, else from the
// values set on it, and writes that pose into its transform whenever the
// transform is about to be used. Values are in the engine frame; the
// transform stores the scene graph's: positions cross as (x, y, -z),
// quaternions as (-x, -y, z, w). As a proxy it stands for its source.
//
// A tracker never keeps its user alive: the user clears the owner pointer
// when it is destroyed, and Remove takes the tracker out of its user.

#include "core/Linkable.h"
#include "events/links/QuvProxyLinkable.h"
#include "render/QuvUserTransform.h"

#include <osg/ref_ptr>

class QuvUserData;

class QuvUserTracker : public quv::Linkable, public QuvProxyLinkable, public QuvUserTransform::Observer
{
public:
    // No source, mode 0, stored pose zero and identity; becomes the
    // transform's observer.
    QuvUserTracker(QuvUserData* owner, QuvUserTransform* transform);

    // Resets the id and, while the owner exists, leaves the owner's trackers.
    void Remove() override;

    // 7.
    int getLinkableType() const override { return 7; }
    // 3: position and orientation.
    int getSourceType() const override { return 3; }
    int getDestType() const override { return 3; }
    // Modes 4 and 5: the transform's world translation. Others: the source's
    // position in the source mode when it answers, else the stored one. True.
    bool getPosition(float* out, int mode) override;
    // Modes 4 and 5: the world rotation. Others: the source's, else stored. True.
    bool getOrientation(float* out, int mode) override;
    // Store the pose; the mode is not used.
    void setPosition(float x, float y, float z, int mode) override;
    void setOrientation(float x, float y, float z, float w, int mode) override;

    // 1.
    int getProxyCount() const override { return 1; }
    // The source for every index.
    quv::Linkable* getProxy(int index) const override;
    // Does nothing.
    void setProxy(int index, quv::Linkable* linkable) override;
    // True for the source only.
    bool isProxyFor(const quv::Linkable* linkable) const override;

    // Writes the current pose into the transform (silently).
    void update() override;
    // Takes the transform's matrix as the stored pose.
    void matrixChanged() override;

    // Replaces the source (null for none) and the mode of its reads.
    void setSource(quv::Linkable* source, int mode);
    quv::Linkable* getSource() const { return _source.get(); }
    int getSourceMode() const { return _sourceMode; }
    // The driven transform.
    QuvUserTransform* getTransform() const { return _transform.get(); }
    // Forgets the owner (its user is being destroyed).
    void clearOwner() { _owner = nullptr; }

protected:
    // Stops observing the transform and releases it and the source.
    ~QuvUserTracker() override;

private:
    QuvUserData* _owner;
    int _sourceMode = 0;
    osg::ref_ptr<quv::Linkable> _source;
    float _position[3] = {0.0f, 0.0f, 0.0f};
    float _orientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    osg::ref_ptr<QuvUserTransform> _transform;
};
