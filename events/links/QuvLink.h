#pragma once
// QuvLink: copies position, orientation and scale from a source linkable to a
// destination linkable (object type 12, linkable type 19), through an offset
// and three ordered stages of operators: the orientation stage works on the
// rotation matrix of the orientation, the position stage on the translation
// matrix of the position (after the offset), the matrix stage on the whole
// scale-rotation-translation matrix.
//
// A link runs once per frame from Quv::Link_Update in its context's link
// order, again whenever its destination is about to be read (it registers
// with a destination that is a QuvLinkableCallbackSource), on demand, and
// whenever it is itself read as a linkable. Its source is read through the
// ordinary getters, so a chain of links is brought up to date from its root;
// a cycle stops at the link that is already updating.
//
// Values are in the facade's frame; matrices are double precision with the
// scene graph's row vectors (in A * B, A applies first). Main thread only.

#include "core/Linkable.h"
#include "core/QuvIDTable.h"
#include "events/links/QuvLinkableCallbackHandler.h"
#include "events/links/QuvMatrixLinkable.h"
#include "render/QuvPriorityList.h"

#include <osg/Matrixd>
#include <osg/ref_ptr>

#include <cstdint>

class TempDestLinkable;

class QuvLink : public quv::Linkable, public QuvLinkableCallbackHandler, public QuvMatrixLinkable
{
public:
    // One step of a link stage: changes one double-precision matrix (object
    // type 22). The four parameters start at 0 and are what
    // Quv::Link_GetOperator reports; each kind derives its own settings from them.
    class Operator : public quv::Object
    {
    public:
        // A new operator of the type (0 to 20), or null for any other type.
        static Operator* create(int type);

        // 22.
        int GetObjectType() const override { return 22; }
        // Stores the four parameters and derives the kind's settings.
        virtual void setParameters(float x, float y, float z, float w);
        // Changes the matrix.
        virtual void apply(osg::Matrixd& m) = 0;

        // The type code (0 to 20).
        int getType() const { return _type; }
        // Copies the four parameters.
        void getParameters(float* out) const;

    protected:
        explicit Operator(int type) : _type(type) {}
        ~Operator() override = default;

        int _type;
        float _parameters[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    using Stage = QuvPriorityList<Operator>;

    // Holds the source and registers with the destination (see setDestination).
    QuvLink(quv::Linkable* source, quv::Linkable* destination, std::uint64_t clusterMask);

    // --- quv::Object and quv::Linkable ---

    // 12.
    int GetObjectType() const override { return 12; }
    // Resets the id and lets go of the source, the destination and the
    // operators, so that a removed link keeps nothing alive (links reading
    // each other would otherwise hold each other for ever).
    void Remove() override;
    // 19.
    int getLinkableType() const override { return 19; }
    // (The source's source type OR the override) AND the mask; asked again
    // while asking its source (links reading each other), the source counts as 0.
    int getSourceType() const override;
    // 0: a link is never written.
    int getDestType() const override { return 0; }
    // What the link computes for the channel (the real destination is not
    // written); false when the channel is not computed. The mode is ignored.
    bool getPosition(float* out, int mode) override;
    bool getOrientation(float* out, int mode) override;
    bool getScale(float* out, int mode) override;

    // --- QuvMatrixLinkable ---

    // Scale, then rotation, then translation of what the link computes (each
    // only when computed); false when nothing is computed.
    bool getMatrix(float* out16, int mode) override;
    // False: a link is never written.
    bool setMatrix(const float* m16, int mode) override;

    // --- QuvLinkableCallbackHandler ---

    // The destination is about to be read: update(false).
    void linkableRead(QuvLinkableCallbackSource* source) override;

    // --- Update ---

    // Copies the source to the destination through offset and operators.
    // Returns at once while already updating, and, unless forced, while
    // disabled or inactive.
    void update(bool force);
    // Runs update(true) against a temporary destination that accepts every
    // channel and records what it receives; the real destination and its
    // registration stay as they are.
    void evaluateDestination();

    // --- Source and destination ---

    // The source (null only after Remove).
    quv::Linkable* getSource() const { return _source.get(); }
    // Replaces the source (no registration); null is ignored.
    void setSource(quv::Linkable* source);
    // The destination (null only after Remove).
    quv::Linkable* getDestination() const { return _destination.get(); }
    // Unregisters from the current destination, holds the new one and
    // registers with it when it is a QuvLinkableCallbackSource.
    void setDestination(quv::Linkable* destination);

    // --- Settings ---

    bool getEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    // Channels the link may write (3 at creation).
    int getMask() const { return _mask; }
    void setMask(int mask) { _mask = mask; }
    // Channels treated as available even when the source lacks them.
    int getSourceMaskOverride() const { return _sourceMaskOverride; }
    void setSourceMaskOverride(int mask) { _sourceMaskOverride = mask; }
    // The mode of every read of the source.
    int getSourceFlag() const { return _sourceFlag; }
    void setSourceFlag(int mode) { _sourceFlag = mode; }
    // The mode of every write of the destination.
    int getDestinationFlag() const { return _destinationFlag; }
    void setDestinationFlag(int mode) { _destinationFlag = mode; }
    // The cluster clients that see the writes.
    std::uint64_t getClusterMask() const { return _clusterMask; }
    // Added to the position before the position stage.
    void setOffset(float x, float y, float z);
    // Writes the offset.
    void getOffset(float* out) const;

    // --- Operators ---

    // Makes an operator of the type in the stage (0 matrix, 1 position,
    // 2 orientation) after those of equal priority; its index, or -1 (and
    // nothing made) for a bad type or stage. Freed indices are reused oldest first.
    int addOperator(int type, int priority, int stage);
    // Takes the operator out of its stage and frees its index; clears the
    // reset operator when it was that one. Nothing for an unused index.
    void removeOperator(int index);
    // setParameters on the operator; nothing for an unused index.
    void setOperatorParameters(int index, float x, float y, float z, float w);
    // Copies the operator's parameters; out untouched for an unused index.
    void getOperatorParameters(int index, float* out) const;
    // The operator of the index, or null.
    Operator* getOperator(int index) const { return _operators.get(index); }
    // The index of the operator the last orientation reset made; -1 for none.
    int getResetOperator() const { return _resetOperator; }
    // Cancels the source's current position (flags 1, 2, 4: the offset) or
    // orientation (0x08 post-, 0x10 pre-multiplied inverse, 0x80 heading
    // only: an orientation-stage operator); 0x40 first empties every stage,
    // 0x20 alone removes the reset operator.
    void reset(int flags);

protected:
    // Releases the temporary destination, the operators, the destination and
    // the source; the handler base then unregisters from every source.
    ~QuvLink() override;

private:
    // The working values of one update.
    struct Values;

    // Steps of update.
    bool readMatrixSource(Values& v);
    void readScale(Values& v);
    void readOrientation(Values& v);
    void readPosition(Values& v);
    void applyMatrixStage(Values& v);
    void writeDestination(const Values& v, quv::Linkable& destination);
    // Every operator of the stage, in list order.
    static void applyStage(const Stage& stage, osg::Matrixd& m);
    // The stage of the code, or null.
    Stage* stageFor(int stage);
    // Empties the stages and the operator table.
    void clearOperators();
    // The orientation a reset cancels: the source's rotation through the
    // orientation operators of priority up to the limit.
    osg::Quat orientationBeforeReset(const osg::Quat& source, int priority) const;

    bool _enabled = true;
    bool _updating = false;
    mutable bool _askingSource = false;
    int _mask = 3;
    int _sourceMaskOverride = 0;
    int _sourceFlag = 0;
    int _destinationFlag = 0;
    std::uint64_t _clusterMask;
    osg::ref_ptr<quv::Linkable> _source;
    osg::ref_ptr<quv::Linkable> _destination;
    Stage _matrixStage;
    Stage _positionStage;
    Stage _orientationStage;
    QuvIDTable<Operator> _operators;
    int _resetOperator = -1;
    float _offset[3] = {0.0f, 0.0f, 0.0f};
    osg::ref_ptr<TempDestLinkable> _tempDestination;
};
