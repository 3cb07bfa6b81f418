#pragma once
// QuvNode: the engine object behind every scene-node id (object type 1). A node
// owns one QuvTransform, the scene-graph transform that places it, and a
// content subgraph (the model) that hangs below that transform. Its one large
// virtual interface (placement, visibility, render state, textures, shaders and
// effects, text, animation, operations on named sub-nodes) is how the facade
// reaches every kind alike; each kind overrides what it does differently.
// QuvNode itself is abstract: the kind code (GetType) has no body here.
//
// Identity: a node is created with no id; the facade enters it into the node
// table and calls SetID, which puts a QuvNodeData (id, flags 1) on the
// transform as its user data, so visitors that meet the transform find the id.
//
// Sub-node arguments: "name, flags" is a sub-node name (null or empty for the
// whole node) and the operation flags; negative flags mean the node's
// operation mode (SetOpMode). Flag bit 0x10 starts at the transform instead of
// the model; the other bits belong to the sub-node operations.
//
// Frames: positions, rotations and matrices given to and returned by the
// placement members are in the facade's frame (OpenSceneGraph's with z
// negated); modes are those of QuvTransform (0 parent, 1 parent relative, 2
// and 3 local relative, 4 world, 5 world relative).
//
// Main thread only. The node observes its own transform's layout box; the
// three observer operations are empty here and belong to the kinds that follow
// a box.

#include "core/Linkable.h"
#include "events/QuvEventTarget.h"
#include "events/links/QuvLinkableCallbackSource.h"
#include "scene/QuvTransform.h"

#include <osg/Node>
#include <osg/ref_ptr>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace osg {
class FragmentProgram;
class VertexProgram;
} // namespace osg
namespace quv {
class Data;
} // namespace quv
namespace AnimationUtils {
class Animation;
} // namespace AnimationUtils

class QuvEffect;
class QuvEffectComposer;
class QuvPhysicsNode;
class QuvShader;
class QuvTexture;
class QuvUniform;
struct QuvNodePrivate;
struct QuvNodeStats;

// The stencil test of SetStencilFunc, OpenGL enumerations and bit masks; the
// script bridge starts from GL_ALWAYS, 0, all ones, GL_KEEP three times, all ones.
struct QuvStencilFunc
{
    int function;
    int reference;
    int functionMask;
    int stencilFailOperation;
    int depthFailOperation;
    int depthPassOperation;
    int writeMask;
};

// The texture combiner of SetTextureBlend: OpenGL enumerations of the combine
// functions, sources and operands, the scales and the constant colour.
class QuvTextureCombiner
{
public:
    int combineRGB;
    int combineAlpha;
    int sourceRGB[3];
    int sourceAlpha[3];
    int operandRGB[3];
    int operandAlpha[3];
    float scaleRGB;
    float scaleAlpha;
    float constantColor[4];
};

// The texture generation of SetTextureGen: a texture-generation mode (or the
// engine's -2 screen space, -3 world-fixed eye planes) and a 4 x 4 matrix in
// OpenSceneGraph's element order from which osg::TexGen::setPlanesFromMatrix
// takes the S, T, R and Q planes.
class QuvTextureGen
{
public:
    int mode;
    float matrix[16];
};

class QuvNode : public quv::Linkable,
                public QuvLinkableCallbackSource,
                public QuvTransform::Observer,
                public QuvEventTarget
{
public:
    // 0 off; 1 a node of the screen layer; 2 a node placed under an ortho node.
    using QuvNodeOrtho = int;
    using StringList = std::list<std::string>;
    using StringListMap = std::map<std::string, StringList>;

    // A node over a new transform (data variance DYNAMIC), with the operation
    // mode read from "quv.node.op_mode" (default 4) now.
    QuvNode();
    // The same over the given transform, which must not be null.
    explicit QuvNode(QuvTransform* transform);
    // Nodes are not copied: the private record has exactly one owner.
    QuvNode(const QuvNode&) = delete;
    QuvNode& operator=(const QuvNode&) = delete;
    // Leaves the transform (no observer, no user data, out of the physics
    // registry) and releases the record, the transform and the model.
    ~QuvNode() override;

    // --- quv::Object and quv::Linkable ---

    // 1 for every kind.
    int GetObjectType() const override;
    // Keeps the first id; on every call puts a new QuvNodeData (id, 1) on the
    // transform, replacing the previous one.
    void SetID(int id) override;
    // Stops observing the transform, clears its user data and resets the id
    // to -1; the node stays in the scene graph.
    void Remove() override;
    // Stores the flag; the subgraph is culled only while visible and active.
    void SetObjectActive(bool active) override;
    // 0 (node).
    int getLinkableType() const override;
    // 7: position, orientation and scale can be read by links.
    int getSourceType() const override;
    // 7: all three can be driven by links.
    int getDestType() const override;
    // GetPosition; true.
    bool getPosition(float* out, int mode) override;
    // Tells the cluster, then SetPosition unless only the cluster applies it.
    void setPosition(float x, float y, float z, int mode) override;
    // GetQuat; true.
    bool getOrientation(float* out, int mode) override;
    // Tells the cluster, then SetQuat unless only the cluster applies it.
    void setOrientation(float x, float y, float z, float w, int mode) override;
    // GetScale; true.
    bool getScale(float* out, int mode) override;
    // Tells the cluster, then SetScale unless only the cluster applies it.
    void setScale(float x, float y, float z, int mode) override;

    // --- Identity and kind ---

    // Switches screen-fraction units (the numbers of the position stay).
    virtual void SetOrtho(QuvNodeOrtho mode);
    // Stores the file name (null or empty stores the empty text).
    virtual void SetFilename(const char* fileName);
    // Placement, switches and physics flags back to their defaults; the body
    // is handed back. Visibility, names and modes stay.
    virtual void Reset();
    // The kind code (0 model ... 21 user).
    virtual int GetType() const = 0;
    // A new unregistered node of the same kind with a deep copy of the
    // content; null for kinds that cannot copy.
    virtual QuvNode* Copy();
    // A new unregistered node of the same kind sharing the content; null for
    // kinds that cannot clone.
    virtual QuvNode* Clone();
    // A new node standing for the named sub-node; null for kinds without
    // sub-node handles.
    virtual QuvNode* GetChild(const char* name, int flags);
    // Adds the child under the transform (empty name) or under the named group
    // of the model; warns and adds nothing for a missing name, a node that is
    // not a group, or a cycle.
    virtual void AddChildNode(osg::Node* child, const char* name);
    // Removes every link from the transform to the child.
    virtual void RemoveChildNode(osg::Node* child);

    // --- Placement (facade frame) ---

    virtual void SetPosition(float x, float y, float z, int mode);
    // Writes x, y, z.
    virtual void GetPosition(float* out, int mode);
    virtual void SetAxisAngle(float x, float y, float z, float angle, int mode);
    // Writes the axis x, y, z and the angle in degrees.
    virtual void GetAxisAngle(float* out, int mode);
    virtual void SetQuat(float x, float y, float z, float w, int mode);
    // Writes x, y, z, w.
    virtual void GetQuat(float* out, int mode);
    virtual void SetEuler(float yaw, float pitch, float roll, int mode);
    // Writes yaw, pitch, roll in degrees.
    virtual void GetEuler(float* out, int mode);
    // Turns the node's +z towards the point, rolled by degrees.
    virtual void LookAt(float x, float y, float z, float roll, int mode);
    virtual void SetScale(float x, float y, float z, int mode);
    // Writes the three scale factors.
    virtual void GetScale(float* out, int mode);
    virtual void SetCenter(float x, float y, float z);
    // Writes the centre; the mode is ignored.
    virtual void GetCenter(float* out, int mode);
    virtual void SetBillboard(int mode);
    // The billboard mode.
    virtual int GetBillboard();
    // -1 toggles; other values set auto scale to value != 0.
    virtual void SetAutoScale(int value);
    // Auto scale as 0 or 1.
    virtual int GetAutoScale();
    // Facade reference frame 0-5; other values change nothing.
    virtual void SetReferenceFrame(int frame);
    // The facade reference frame.
    virtual int GetReferenceFrame();
    // Sets the 16 floats as the node's matrix, or a named sub-node's.
    virtual void SetMatrix(const float* m, int mode, const char* name);
    // Writes 16 floats: the node's matrix, or a named sub-node's.
    virtual void GetMatrix(float* out, int mode, const char* name);
    // -1 toggles; other values set visible to value != 0.
    virtual void SetVisible(int value, const char* name, int flags);
    // The visible flag (of the named sub-node with a name).
    virtual bool GetVisible(const char* name, int flags);
    // Writes the forward and up axes (six floats).
    virtual void GetVector(float* out, int mode);
    // Writes sizes x, y, z then the centre x, y, z of the box below the transform.
    virtual void GetBoundingBox(float* out, int mode, const char* name, int flags);
    // Writes the radius then the centre x, y, z.
    virtual void GetBoundingSphere(float* out, int mode, const char* name, int flags);

    // --- Render limit, window and render-node modes ---
    //
    // Each setter replaces the node's cull callback of its kind on the
    // transform by a new one (with an empty list), or only removes it.

    // Bits 1 once per frame, 2 once per window per frame, 4 not in the main
    // views nor in render nodes whose flag is set, 8 not in render nodes whose
    // flag is clear; 0 or less removes the limit.
    virtual void SetRenderLimitMode(int bits);
    // Mode 1 everywhere but the listed windows, 2 only in them; other modes
    // remove the restriction. The exception lets render nodes whose flag is
    // clear draw the node whatever the list.
    virtual void SetRenderToWindowMode(int mode, bool renderNodeException);
    // Lists the window; nothing while no window mode is set.
    virtual void AddRenderToWindow(int windowId);
    // As SetRenderToWindowMode for render nodes; renderNodeOnly (also with
    // another mode) draws the node only inside render nodes whose flag is clear.
    virtual void SetRenderToRenderNodeMode(int mode, bool renderNodeOnly);
    // Lists the render node; nothing while no render-node mode is set.
    virtual void AddRenderToRenderNode(int renderNodeId);

    // --- Render state, textures, shaders, effects ---

    virtual void ClearAttribute(int type, const char* name, int member, int flags);
    virtual void ClearUniform(const char* uniform, const char* name, int flags);
    virtual void SetDrawOrder(int binNumber, const char* name, int binKind, int flags);
    virtual void SetNodeMask(unsigned mask, const char* name, int operation, int flags);
    // The node mask of the last match (the kept one while it is hidden); 0
    // when nothing matched.
    virtual unsigned GetNodeMask(const char* name, int flags);
    virtual void SetZOffset(float units, float factor, const char* name, int flags);
    // An OpenGL mode (0 or more) or a pseudo mode (negative); -7, -11, -12,
    // -18 switch physics and -28 the hit-target bit of the node itself.
    virtual void SetMode(const char* name, int mode, bool value, int flags, int unit);
    virtual void Hint(int hint, const char* name, int flags);
    virtual void SetAppearance(unsigned bits, const char* name, int unit, int flags);
    virtual void SetTexture(QuvTexture* texture, const char* name, int unit, int sourceUnit,
                            const char* uniformName, int flags);
    virtual void SetScreenGrabTexture(QuvTexture* texture, const char* name, int flags);
    // Bump mapping on the first node named so with the normal map and light
    // 0 to 7; a missing name warns, another light logs an error; neither sets
    // anything up.
    virtual void SetBumpMap(QuvTexture* texture, const char* name, int unused, int light);
    virtual void SetTextureBlend(const QuvTextureCombiner* combiner, const char* name, int unit, int flags);
    virtual void SetTextureGen(const QuvTextureGen* gen, const char* name, int unit, int flags);
    virtual void SetTexMat(const float* m, bool scaleByRect, const char* name, int unit, int flags);
    virtual void SetTexAnisotropy(float value, const char* name, int unit, int flags);
    virtual void SetTexQuadDisplayMode(int mode, const char* name, int flags);
    // The display mode of the last texture quad in reach; 0 when none.
    virtual int GetTexQuadDisplayMode(const char* name, int flags);
    virtual void SetCullFace(int mode, const char* name, int flags);
    virtual void SetDepthFunc(int function, const char* name, int flags);
    virtual void SetDepthRange(float nearValue, float farValue, const char* name, int flags);
    virtual void SetAlphaFunc(int function, float reference, const char* name, int flags);
    virtual void SetBlendFunc(int source, int destination, int sourceAlpha, int destinationAlpha,
                              const char* name, int flags);
    virtual void SetBlendColor(float r, float g, float b, float a, const char* name, int flags);
    virtual void SetStencilFunc(const QuvStencilFunc* stencil, const char* name, int flags);
    virtual void SetShader(QuvShader* shader, const char* name, int flags);
    virtual void SetUniform(QuvUniform* uniform, const char* name, int flags);
    virtual void SetColor(float r, float g, float b, const char* name, int mode, int flags);
    // Writes red, green and blue of the mode's colour of the first material
    // in reach; zeros when there is none.
    virtual void GetColor(float* out, const char* name, int mode, int flags);
    virtual void SetAlpha(float alpha, const char* name, int flags);
    // The diffuse alpha of the first material in reach; 0 when there is none.
    virtual float GetAlpha(const char* name, int flags);
    virtual void SetPolygonMode(int mode, const char* name, int flags);
    virtual void SetLineWidth(float width, const char* name, int flags);
    virtual void SetPointSize(float size, const char* name, int flags);
    // Clip plane a·x + b·y + c·z = d of the facade's frame, read in the
    // reference frame (0 world, 1 node-local, 2 viewer, 3 eye).
    virtual void SetClipPlane(int plane, float a, float b, float c, float d, int mode, const char* name,
                              int flags);
    virtual void SetFog(int mode, float start, float end, float density, const char* name, int flags);
    virtual void SetFogColor(float r, float g, float b, float a, const char* name, int flags);
    virtual void SetEffect(QuvEffect* effect, const char* name, int flags);
    virtual void SetEffectComposer(QuvEffectComposer* composer, const char* name, int flags);
    virtual void GenerateEffects(QuvEffectComposer* composer, int composerFlags, const char* name, int flags);
    virtual void ClearEffect(const char* effect, const char* name, int flags);
    virtual void DisableEffect(const char* effectType, const char* name, int flags);
    // Adds the statistics of the node (or of the named sub-nodes) to the record.
    virtual void GetStats(QuvNodeStats& stats, const char* name, int flags);
    virtual void Optimize(int options);
    // True when the model was written to the file.
    virtual bool Save(const char* fileName);
    // Appends the names of the sub-nodes of the kinds to the list.
    virtual void GetSubNodeNames(const char* name, unsigned kinds, StringList& names, int flags);
    // Appends the descriptions of the sub-nodes to the list.
    virtual void GetDescriptionList(const char* name, StringList& descriptions, int flags);
    // Appends the descriptions of the sub-nodes under their names.
    virtual void GetDescriptionMap(const char* name, StringListMap& descriptions, int flags);

    // --- Kind properties and text ---

    // Kind-specific named float properties; nothing here.
    virtual void SetProperty(const char* property, float* values, int count);
    // The number of values written; 0 here.
    virtual int GetProperty(const char* property, float* values, int count);
    virtual void SetEncoding(int encoding);
    // The text encoding; 0 for a node without text.
    virtual int GetEncoding();
    // Nothing here; text-bearing kinds store the text.
    virtual void SetText(const char* text);
    // The text; null for a node without text.
    virtual const char* GetText();
    // Nothing here; text-bearing kinds align.
    virtual void SetAlignment(int alignment, const char* part);
    // The alignment; 0 here.
    virtual int GetAlignment(const char* part);
    virtual void SetTextOverflow(int bits, const char* unused);
    // The overflow bits; 0 for a node without text.
    virtual int GetTextOverflow(const char* unused);
    // Combines the hints with bits by the mask operation (0 replace, 1 set,
    // 2 clear, 3 toggle).
    virtual void SetFontHint(int bits, int operation);
    // The font hints; 0 for a node without text.
    virtual int GetFontHint();
    virtual void SetFont(const char* font);
    // The font name; null for a node without text.
    virtual const char* GetFont();
    virtual void SetFontSize(int size);
    // The font size; 0 for a node without text.
    virtual int GetFontSize();
    virtual void SetResolution(float resolution);
    // The font resolution; 0 for a node without text.
    virtual float GetResolution();
    virtual void SetLineSpacing(float spacing);
    // The line spacing; 0 for a node without text.
    virtual float GetLineSpacing();
    virtual void SetBackdrop(int type);
    // The backdrop type; 0 for a node without text.
    virtual int GetBackdrop();
    virtual void SetBackdropOffset(float offset);
    // The backdrop offset; 0 for a node without text.
    virtual float GetBackdropOffset();

    // --- Animation ---

    // Appends the names of the animations found to the list.
    virtual void GetAnimationNames(StringList& names, const char* name, int flags);
    // Getters read the first animation found; 0 when none.
    virtual float GetAnimationDuration(const char* name, int flags);
    virtual float GetAnimationTime(const char* name, int flags);
    // Setters act on every animation found.
    virtual void SetAnimationTime(float time, const char* name, int flags);
    virtual int GetAnimationFrameCount(const char* name, int flags);
    virtual int GetAnimationFrame(const char* name, int flags);
    virtual void SetAnimationFrame(int frame, const char* name, int flags);
    virtual int GetAnimationState(const char* name, int flags);
    virtual void SetAnimationState(int state, const char* name, int flags);
    virtual float GetAnimationSpeed(const char* name, int flags);
    virtual void SetAnimationSpeed(float speed, const char* name, int flags);
    virtual int GetAnimationLoopMode(const char* name, int flags);
    virtual void SetAnimationLoopMode(int mode, const char* name, int flags);

    // --- Accessors ---

    // The transform that places the node (never null).
    QuvTransform* getTransform() const { return _transform.get(); }
    // The content subgraph; null until the kind sets one.
    osg::Node* getModel() const { return _model.get(); }
    // Makes the node the content (the loader's wrap, a modifier's
    // replacement); the caller places it in the graph (AddNode does so for a
    // node not placed yet).
    void setModel(osg::Node* model) { _model = model; }
    // Stores the name (null or empty stores the empty text), also as the
    // string user value "quv.object.name" of the transform.
    void SetObjectName(const char* name);
    // The name's characters (never null).
    const char* GetObjectName() const;
    // The file name's characters (never null).
    const char* GetFilename() const;
    // A negative mode re-reads "quv.node.op_mode" (default 4); others are stored.
    void SetOpMode(int mode);
    // The operation mode.
    int GetOpMode() const;
    // Stores the status of an asynchronous load (0 cancelled, 1 loading,
    // 2 loaded, 3 failed).
    void SetAsyncStatus(int status);
    // The stored load status.
    int GetAsyncStatus() const;
    // The ortho mode.
    QuvNodeOrtho GetOrthoMode() const;

    // --- Layout box of the transform ---

    // Mode bits 1 enabled, 2 fixed rectangle, 4 root box, 8 pixel snap.
    void SetBoxTransform(unsigned bits);
    // The box mode bits.
    unsigned GetBoxTransform();
    void SetBoxPivot(float x, float y);
    // Writes the pivot x, y.
    void GetBoxPivot(float* out);
    void SetBoxAnchor(float left, float bottom, float right, float top);
    // Writes left, bottom, right, top.
    void GetBoxAnchor(float* out);
    void SetBoxOffset(float left, float bottom, float right, float top);
    // Writes left, bottom, right, top.
    void GetBoxOffset(float* out);
    // Re-attaches the box to the boxes around it after the node moved.
    void UpdateBoxParent();

    // --- Render limit registries ---

    // Forgets the window id in every window list of every node.
    static void notifyWindowRemove(int windowId);
    // Forgets the render-node id in every render-node list of every node.
    static void notifyRenderNodeRemove(int renderNodeId);

    // --- Physics ---
    //
    // The body exchanges placement with the transform in the facade's frame:
    // in the parent frame, or in the world frame while engine nodes lie above
    // the node. Switches are recorded without a body too, and a body given
    // later starts with them. Without a body the members do nothing and
    // getters leave their output untouched.

    // Holds the body (null releases it and leaves the physics-ancestor
    // registry); a body gets the node id, the placement and the four switches.
    void SetPhysicsNode(QuvPhysicsNode* body);
    // The body (not counted), or null.
    QuvPhysicsNode* GetPhysicsNode() const;
    // The body's reset.
    void ResetPhysics();
    // The body is enabled while physics is on and the node visible and active.
    void EnablePhysics(bool enable);
    void EnableDynamics(bool enable);
    void EnableContacts(bool enable);
    void EnableCollideEvent(bool enable);
    // Position, rotation or both to the body.
    void UpdatePhysicsPos();
    void UpdatePhysicsRot();
    void UpdatePhysicsMatrix();
    // True when the node took the body's placement; false without a body or
    // when the body needs no sync.
    bool UpdateFromPhysics();
    // Chooses the world frame (and the registry) while engine nodes lie above
    // the node, else the parent frame.
    void UpdatePhysicsHierarchy();
    // True while the node is in the physics-ancestor registry.
    bool hasPhysicsAncestors() const;
    // Brings every body below an engine node in line with its world placement.
    static void updatePhysicsNodesWithParents();
    void SetLinearVelocity(float x, float y, float z, int mode);
    // Writes x, y, z; untouched without a body.
    void GetLinearVelocity(float* out, int mode);
    void SetAngularVelocity(float x, float y, float z, int mode);
    // Writes x, y, z; untouched without a body.
    void GetAngularVelocity(float* out, int mode);
    void ApplyForce(float x, float y, float z, float value, int mode);
    void ApplyForceAtPosition(float x, float y, float z, float value, int mode, float px, float py, float pz,
                              int positionMode);
    void ApplyTorque(float x, float y, float z, float value, int mode);
    void CommandPhysics(quv::Data& data);
    // Appends the shape indices to the list.
    void GetPhysicsShapes(std::list<int>& shapes);
    void CommandShape(int shape, quv::Data& data);
    void SetShapePosition(int shape, float x, float y, float z);
    // Writes x, y, z; untouched for a missing body or shape.
    void GetShapePosition(int shape, float* out);
    void SetShapeRotation(int shape, float x, float y, float z, float w);
    // Writes x, y, z, w; untouched for a missing body or shape.
    void GetShapeRotation(int shape, float* out);
    void SetShapeMaterial(int shape, int property, float value);
    // The material value; 0 for a missing body or shape.
    float GetShapeMaterial(int shape, int property);
    // The shape kind; -1 for a missing body or shape.
    int GetShapeType(int shape);
    // --- Collision shapes (facade frame) ---
    //
    // Each adds a shape to the body and returns its index; -1 without a body,
    // when the body makes no shape or when a fitted size is invalid. Box,
    // sphere and capsule sizes that are not positive are fitted to the box of
    // the node (or of its named sub-node) in its local frame, scaled but not
    // rotated or moved, and the shape is moved to that box's centre.

    // Full extents x, y, z; x <= 0 fits them. An invalid box warns
    // "** WARNING: Cannot collideBox with invalid bounding box".
    int CollideBox(float x, float y, float z, const char* name);
    // A radius <= 0 is half the largest fitted extent.
    int CollideSphere(float radius, const char* name);
    // Unless both are positive: radius half the larger of the x and y
    // extents, length along z without the caps (not below 0).
    int CollideCapsule(float radius, float length, const char* name);
    // The plane's coefficients, unchanged.
    int CollidePlane(float a, float b, float c, float d);
    // The triangles of the other node's model (or its named sub-node),
    // scaled by its own scale; "** WARNING: Cannot collideMesh with empty
    // node" when there are none.
    int CollideMesh(QuvNode* other, const char* name);
    // The caller's record as a custom shape.
    int CollideCustom(quv::Data& data);

    // --- Removers and programs ---

    void RemoveTexture(QuvTexture* texture, int unit, const char* name, int flags);
    void SetVertexProgram(osg::VertexProgram* program, const char* name, int flags);
    void SetFragmentProgram(osg::FragmentProgram* program, const char* name, int flags);
    void RemoveShader(QuvShader* shader, const char* name, int flags);
    void RemoveUniform(QuvUniform* uniform, const char* name, int flags);
    void RemoveEffect(QuvEffect* effect, const char* name, int flags);
    void RemoveEffectComposer(QuvEffectComposer* composer, const char* name, int flags);
    // 1 emits particles, 2 starts an emission cycle; other commands do nothing.
    void CommandParticleSystem(int command, float x, float y, float z, const char* name, int flags);

protected:
    // The operation flags of a sub-node member: negative flags become the
    // operation mode.
    int effectiveFlags(int flags) const;
    // Where a sub-node member starts: the transform with flag bit 0x10, else
    // the model (null while the kind has none).
    osg::Node* startNode(int flags) const;

    osg::ref_ptr<osg::Node> _model;
    osg::ref_ptr<QuvTransform> _transform;
    std::unique_ptr<QuvNodePrivate> _private;

private:
    // Common set-up of both constructors.
    void attachTransform();
    // Enables the body exactly when physics is enabled, visible and active.
    void applyPhysicsEnabled();
    // Takes the node out of the registry of bodies below engine nodes.
    void leavePhysicsAncestors();
    // The animations found for the name and flags of an animation member;
    // `all` lists every animation of a manager too.
    std::vector<osg::ref_ptr<AnimationUtils::Animation>> collectAnimations(const char* name, int flags,
                                                                           bool all) const;
};
