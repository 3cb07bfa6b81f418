#pragma once
// osgCal3D::Model: one animated instance of a core model, an osg::Geode with
// one SubMesh drawable per Cal3D sub-mesh. It holds its Cal3D model, its own
// mixer (platform/cal3d/Mixer.h), the visibility of each mesh, the morph
// weights and the bone overrides.
//
// Its update callback advances it once per frame number in the update
// traversal: by the simulation time elapsed since its previous frame times
// the time scale; with an update rate r > 0 at most r times a second, by
// the time summed since its last step. A step runs the mixer, the skeleton
// with its overrides, the morph mixer and the skinning of the visible meshes.
// The animation notices of a step taken in the update traversal wait until
// dispatchQueuedNotices, which the engine calls once the traversal is over:
// their receivers run script handlers, which may remove this model's avatar
// or change the graph the traversal is walking. The queue holds the model,
// so a model removed meanwhile lives until its notices are out.
//
// Indices are those of the core model, from 0; -1 means none. Every member
// checks its index: a bad one does nothing and answers false, 0, -1 or null.
// Bone values are Cal3D's: positions (x, y, z) and quaternions (x, y, z, w)
// as Cal3D stores them. Main thread only, except that a model may be built
// on a loader thread before any other thread sees it.

#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/StateCallback.h"

#include <osg/Geode>
#include <osg/ref_ptr>

#include <list>
#include <memory>
#include <string>
#include <vector>

class CalAnimation;
class CalModel;

namespace osgCal3D {

class Mixer;
class SubMesh;

class Model : public osg::Geode
{
public:
    // An instance of the core model in its bind pose, every mesh shown.
    explicit Model(CoreModel* coreModel);

    // A new instance of the same core model; nothing of the state is copied.
    osg::Object* cloneType() const override { return new Model(_coreModel.get()); }
    osg::Object* clone(const osg::CopyOp&) const override { return new Model(_coreModel.get()); }
    bool isSameKindAs(const osg::Object* object) const override
    {
        return dynamic_cast<const Model*>(object) != nullptr;
    }
    const char* libraryName() const override { return "osgCal3D"; }
    const char* className() const override { return "Model"; }

    CoreModel* getCoreModel() const { return _coreModel.get(); }
    CalModel* getCalModel() const { return _calModel.get(); }

    // --- Model data and the animation notices ---

    // Holds the data (null releases it); getUserData hands it out.
    void setModelData(osg::Referenced* data) { _modelData = data; }
    osg::Referenced* getModelData() const { return _modelData.get(); }
    // The model data of the Model that owns the Cal3D model; null for none.
    static osg::Referenced* getUserData(CalModel* model);
    // The index of the animation within its model's core model; -1 when it
    // is not one of them.
    static int getAnimationID(CalModel* model, CalAnimation* animation);
    // The one receiver of every model's notices (null: none).
    static void setAnimationCallback(StateCallback* callback);
    // Hands the notices of the steps taken in update traversals since the
    // last call to the animation callback, model by model in stepping order.
    static void dispatchQueuedNotices();

    // --- Stepping ---

    // Advances the model by the seconds and skins it; its notices go out at once.
    void update(float seconds);
    // Multiplies the elapsed time of every frame (0 stands still).
    float timeScale = 1.0f;
    // Steps per second at most; 0 steps every frame.
    float updateRate = 0.0f;

    // --- Animations ---

    // Starts the action; the start time within it and the speed default to
    // 0 s and 1 when not above 0. False for a bad index or an animation
    // whose file cannot be read.
    bool startAction(int index, float delayIn, float delayOut, float weightTarget, bool autoLock, float startTime,
                     float speed);
    void stopAction(int index, float delay);
    bool startCycle(int index, float weight, float delay);
    void stopCycle(int index, float delay);
    // The cycle becomes the only one (-1: none), each change over the delay.
    void setCycle(int index, float delay);
    // Stops the action and the cycle of the index.
    void stopAnimation(int index, float delay);
    // The animation's duration in seconds; 0 for a bad index.
    float getDuration(int index);
    void setAnimationActionTime(int index, float time);
    void setAnimationCycleTime(float time);
    void setAnimationActionSpeed(int index, float speed);
    void setAnimationCycleSpeed(float speed);
    // Of the first running action of the index; 0 when none runs.
    float getAnimationActionTime(int index) const;
    float getAnimationActionSpeed(int index) const;
    float getAnimationCycleTime() const;
    float getAnimationCycleSpeed() const;
    bool getActionRunning(int index) const;
    bool getActionRunning() const;
    bool getCycleRunning(int index) const;
    bool getCycleRunning() const;
    int getAnimationCount() const;
    const char* getAnimationName(int index) const;
    int getAnimationID(const std::string& name) const;
    // Reads the animation's file if it was left for its first use.
    bool EnsureAnimationLoaded(int index);
    // Cal3D's level of detail, 0 to 1.
    void setLOD(float level);

    // --- Meshes and morphs ---

    int getMeshCount() const;
    const char* getMeshName(int index) const;
    int getMeshID(const std::string& name) const;
    // Shows or hides the named mesh; false when there is none.
    bool setVisibleMesh(bool state, const std::string& name);
    // Whether the named mesh is shown; false when there is none.
    bool getVisibleMesh(const std::string& name) const;
    int getMorphCount() const;
    const char* getMorphName(int index) const;
    int getMorphID(const std::string& name) const;
    void setMorph(int index, float weight);
    // The morph's weight; 0 for a bad index.
    float getMorph(int index) const;
    // Every morph to weight 0.
    void clearMorph();

    // --- Bones ---

    int GetBoneCount() const;
    int GetBoneIDFromName(const std::string& name) const;
    const char* GetBoneName(int index) const;
    int GetParentBoneID(int index) const;
    // Append bone indices to the list.
    void GetBoneChildren(int index, std::list<int>& bones) const;
    void GetBoneList(std::list<int>& bones) const;
    void GetRootBoneList(std::list<int>& bones) const;
    // Write 3 (positions) or 4 (rotations) floats; false, nothing written,
    // for a bad index. Relative to the parent, then in model space; the
    // current pose, then the bind pose.
    bool GetBonePos(int index, float* out) const;
    bool GetBoneRot(int index, float* out) const;
    bool GetBonePosAbs(int index, float* out) const;
    bool GetBoneRotAbs(int index, float* out) const;
    bool GetBoneOriginalPos(int index, float* out) const;
    bool GetBoneOriginalRot(int index, float* out) const;
    bool GetBoneOriginalPosAbs(int index, float* out) const;
    bool GetBoneOriginalRotAbs(int index, float* out) const;
    // Overrides (platform/cal3d/Mixer.h); the pose is recalculated at once.
    void RotateBone(int index, const float* rotation);
    void TranslateBone(int index, const float* translation);
    void OffsetBone(int index, const float* offset);
    void LockBone(int index, bool rotation, bool translation);

    // The drawables, in mesh and sub-mesh order.
    const std::vector<osg::ref_ptr<SubMesh>>& getSubMeshes() const { return _subMeshes; }

protected:
    ~Model() override;

private:
    struct CalModelDeleter
    {
        void operator()(CalModel* model) const;
    };
    class UpdateCallback;

    bool validAnimation(int index) const { return index >= 0 && index < getAnimationCount(); }
    bool validBone(int index) const { return index >= 0 && index < GetBoneCount(); }
    bool validMorph(int index) const { return index >= 0 && index < getMorphCount(); }
    // Advances and skins the model; the notices stay with the mixer.
    void step(float seconds);
    // Hands the mixer's notices to the animation callback.
    void dispatchNotices();
    // Recalculates the skeleton after an override changed.
    void poseChanged();

    osg::ref_ptr<CoreModel> _coreModel;
    std::unique_ptr<CalModel, CalModelDeleter> _calModel;
    Mixer* _mixer; // owned by the Cal3D model
    osg::ref_ptr<osg::Referenced> _modelData;
    std::vector<osg::ref_ptr<SubMesh>> _subMeshes;
    std::vector<bool> _meshVisible;
};

} // namespace osgCal3D
