#pragma once
// osgCal3D::Mixer: the animation mixer of a model, in place of Cal3D's own,
// with a time and a speed per action, one clock and one speed for all cycles,
// a cycle that replaces the others (setCycle), running queries, the notices
// of StateCallback, and bone overrides.
//
// Actions play once from their start time at their speed. Their weight rises
// to the target over the fade-in delay and falls over the fade-out delay
// before their end; at their end they finish, or, auto-locked, hold their
// last pose (no longer running) until stopped. Cycles loop on the common
// clock, each blended to its weight over its delay. Actions win over cycles
// (Cal3D's locked blending). A stop fades the animation out over its delay
// (at once for a delay not above 0).
//
// Bone overrides are applied after the animations, then the skeleton's state
// is calculated: an override of the rotation or translation replaces the
// parent-relative value, a lock holds the value the bone had when it was
// locked, an offset is added to the translation. An override wins over a
// lock. They stay until replaced.
//
// Indices are checked by the model; the mixer trusts them. Main thread only.

#include <cal3d/animation.h>
#include <cal3d/mixer.h>
#include <cal3d/quaternion.h>
#include <cal3d/vector.h>

#include <map>
#include <memory>
#include <vector>

class CalModel;

namespace osgCal3D {

// An animation the mixer plays; the object the notices carry.
class MixerAnimation : public CalAnimation
{
public:
    enum Kind
    {
        ACTION,
        CYCLE
    };

    MixerAnimation(CalCoreAnimation* core, int index, Kind kind);

    int index;
    Kind kind;
    double time = 0.0;   // within the animation, in seconds
    double played = 0.0; // animation time since an action started
    float speed = 1.0f;
    float weight = 0.0f;
    // Actions.
    float delayIn = 0.0f;
    float delayOut = 0.0f;
    float weightTarget = 1.0f;
    bool autoLock = false;
    bool locked = false;
    // A fade of the weight (cycles, and stopped actions).
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    bool stopping = false;
    bool fadingNotified = false;
    bool finished = false;
};

class Mixer : public CalAbstractMixer
{
public:
    struct Notice
    {
        std::shared_ptr<MixerAnimation> animation;
        bool ended; // else: began to fade out
        bool userTriggered;
    };

    explicit Mixer(CalModel* model);
    ~Mixer() override;

    bool isDefaultMixer() override { return false; }
    // Advances times and weights by the seconds; ends what finished.
    void updateAnimation(float deltaTime) override;
    // Blends the animations into the skeleton, applies the overrides and
    // calculates the skeleton's state.
    void updateSkeleton() override;

    // Starts the action from the time at the speed; always true.
    bool startAction(int index, float delayIn, float delayOut, float weightTarget, bool autoLock, float startTime,
                     float speed);
    // Fades every action of the index out.
    void stopAction(int index, float delay);
    // Blends the cycle to the weight, starting it at weight 0 when it does not run.
    void startCycle(int index, float weight, float delay);
    // Fades the cycle out.
    void stopCycle(int index, float delay);
    // Fades every other cycle out and the cycle (none for -1) in to weight 1.
    void setCycle(int index, float delay);

    // The time and speed of the first running action of the index (0 when
    // none runs); the setters change every running action of the index.
    float getActionTime(int index) const;
    void setActionTime(int index, float time);
    float getActionSpeed(int index) const;
    void setActionSpeed(int index, float speed);
    float getCycleTime() const { return static_cast<float>(_cycleClock); }
    void setCycleTime(float time) { _cycleClock = time; }
    float getCycleSpeed() const { return _cycleSpeed; }
    void setCycleSpeed(float speed) { _cycleSpeed = speed; }
    // Whether an action (cycle) of the index runs; -1: any.
    bool isActionRunning(int index) const;
    bool isCycleRunning(int index) const;

    void rotateBone(int bone, const CalQuaternion& rotation);
    void translateBone(int bone, const CalVector& translation);
    void offsetBone(int bone, const CalVector& offset);
    void lockBone(int bone, bool rotation, bool translation);

    // The notices raised since the last call, in order.
    std::vector<Notice> takeNotices();
    // Whether notices wait to be taken.
    bool hasNotices() const { return !_notices.empty(); }

private:
    struct Override
    {
        bool rotate = false;
        bool translate = false;
        bool lockRotation = false;
        bool lockTranslation = false;
        CalQuaternion rotation;
        CalVector translation;
        CalQuaternion lockedRotation;
        CalVector lockedTranslation;
        CalVector offset;
    };
    using Animations = std::vector<std::shared_ptr<MixerAnimation>>;

    // The first running action of the index; null for none.
    MixerAnimation* firstAction(int index) const;
    void advanceAction(const std::shared_ptr<MixerAnimation>& action, float deltaTime);
    void advanceCycle(const std::shared_ptr<MixerAnimation>& cycle, float deltaTime);
    void fadeOut(MixerAnimation& animation, float delay);
    void notify(const std::shared_ptr<MixerAnimation>& animation, bool ended, bool userTriggered);
    void blend(const Animations& animations) const;
    void applyOverrides();
    static void removeFinished(Animations& animations);

    CalModel* _model;
    Animations _actions;
    Animations _cycles;
    double _cycleClock = 0.0;
    float _cycleSpeed = 1.0f;
    std::map<int, Override> _overrides;
    std::vector<Notice> _notices;
};

} // namespace osgCal3D
