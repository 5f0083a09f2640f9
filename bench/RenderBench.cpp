/*
 * Times whole game frames in two settings: scattered sprites with space partitioning on or off,
 * and shipped levels against a bare replay of the same GL work. For the replay, hooks on
 * framebuffer binds, clears and indexed draws copy the calls of one frame, with the GL state
 * around them, into shared global lists. The peer builds its own GL objects from those lists and
 * walks them in the recorded order. So the hooks go in before the recorded frame, the peer is
 * built while the game's GL objects still exist, and the lists are emptied only after the peer is
 * gone.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Engine/ResourceManager.h"
#include "Engine/Settings.h"
#include "Engine/TransformComponent.h"
#include "Graphics/CameraComponent.h"
#include "Graphics/RenderManager.h"
#include "Graphics/Renderable.h"
#include "Platform/FileSystem.h"
#include "Platform/Random.h"
#include "Space/Scene.h"
#include "Space/Space.h"
#include "Support/GLTestContext.h"
#include "Support/ShippedExtras.h"
#include "Support/SteppedEngine.h"
#include "Support/TempDataDir.h"

// ---------------------------------------------------------------------------------------------
// A bare peer of a shipped level's game frame. One game frame is recorded at the GL calls (every
// draw with its program, uniforms, textures, geometry, blending, depth, viewport and target, and
// every clear); the peer then draws that frame with its own GL objects only: its own copies of the
// programs (from the same sources), of the vertex data and of the render targets, the same sprite
// textures. It binds a target only when it changes, sets state only when it changes, and skips a
// clear of a target nothing was drawn into since the same clear. The engine is not on its path.
namespace Trace
{
// While set, the draw and clear hooks append to gOps. A recorded draw reads buffers and uniforms
// back from GL, which is slow, so this is on for a single untimed frame.
bool gRecording = false;
bool gCounting = false;
int gBinds = 0, gRedundantBinds = 0, gClears = 0;
// The framebuffer last passed to the bind hook, whatever the target argument was. Binds made
// before Install are not seen, so the counting code sets this from GL first.
GLuint gBound = 0;
// Doubles as the installed flag: non-null between Install and Uninstall.
PFNGLBINDFRAMEBUFFERPROC gRealBind = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC gRealInstanced = nullptr;
using ClearFn = void (*)(GLbitfield);
using DrawFn = void (*)(GLenum, GLsizei, GLenum, const void*);
ClearFn gRealClear = nullptr;
DrawFn gRealDraw = nullptr;

// One uniform, or one element of a uniform array, as it stood at a draw. Depending on type either
// f or i is filled: i for int, bool and 2D sampler, f for the rest. Sixteen floats are enough for
// a 4 by 4 matrix.
struct UniformValue
{
    std::string name;
    GLenum type = 0;
    std::array<float, 16> f{};
    std::array<GLint, 4> i{};
};

// The vertex attribute state needed to set the same attribute up again in another vertex array.
// When enabled is 0 the other fields keep their zeros, because RecordDraw reads no further.
struct Attrib
{
    GLint enabled = 0, buffer = 0, size = 0, type = 0, normalised = 0, stride = 0, divisor = 0;
    uintptr_t offset = 0;
};

// One recorded call, either a clear or a draw. The clear flag says which group of fields counts;
// the fields of the other group keep their defaults.
struct Op
{
    bool clear = false;
    GLint framebuffer = 0;
    // clear
    GLbitfield bits = 0;
    std::array<float, 4> clearColour{};
    float clearDepth = 1.0f;
    // both
    GLboolean scissorTest = GL_FALSE;
    std::array<GLint, 4> scissor{}, viewport{};
    // draw
    GLint program = 0;
    std::vector<UniformValue> uniforms;
    std::array<GLint, 4> textures{};
    GLint activeTexture = GL_TEXTURE0;
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, depthMask = GL_TRUE;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, depthFunc = GL_LESS;
    GLenum mode = 0, indexType = 0;
    // DrawFrame replays an op as an instanced draw when instances is above 0; a plain
    // glDrawElements is recorded with 0.
    GLsizei count = 0, instances = 0;
    // With an index buffer bound, GL takes the pointer argument of a draw as a byte offset into
    // that buffer, so it is kept as a number.
    uintptr_t indexOffset = 0;
    size_t geometry = 0; // index into gGeometries
};

// Vertex data as it was at the draw: the index buffer and the attributes' buffers, by content.
struct Geometry
{
    std::string indices;
    std::array<Attrib, 6> attribs{};
    // A disabled attribute leaves 0 here, which is also a valid index, so an entry means something
    // only where the attribute is enabled.
    std::array<size_t, 6> buffers{}; // index into gBuffers
};

// In call order. A BarePeer keeps pointers to the uniforms stored in here, so the list must not
// grow, shrink or be cleared while a peer is alive.
std::vector<Op> gOps;
std::vector<std::string> gBuffers;
// Keyed by the GL buffer name and a hash of its bytes. A buffer refilled between two draws
// therefore gets a second entry in gBuffers, while one drawn twice unchanged is stored once.
std::map<std::pair<GLint, size_t>, size_t> gBufferIndex;
std::vector<Geometry> gGeometries;

// Reads through the copy-read binding point, so the vertex and index bindings of the draw being
// recorded stay as they are. The earlier binding is put back afterwards.
std::string ReadBuffer(GLint buffer)
{
    // Name 0 means that no buffer is bound, which gives an empty string.
    if (buffer == 0)
        return {};
    GLint previous = 0;
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(buffer));
    GLint size = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
    return bytes;
}

// Reads the whole buffer at each call, since only its present content tells whether it is already
// stored.
size_t InternBuffer(GLint buffer)
{
    std::string bytes = ReadBuffer(buffer);
    const size_t hash = std::hash<std::string>{}(bytes);
    // emplace leaves an existing entry alone, so the new index is used only when the pair was not
    // there. With two buffers stored, a third new one gets index 2 and is then pushed to that
    // place.
    auto [it, added] = gBufferIndex.emplace(std::make_pair(buffer, hash), gBuffers.size());
    if (added)
        gBuffers.push_back(std::move(bytes));
    return it->second;
}

// Appends the active uniforms of a program with their present values. They are kept by name
// because locations belong to one linked program, and the peer links its own.
void ReadUniforms(GLint program, std::vector<UniformValue>& out)
{
    GLint count = 0;
    glGetProgramiv(static_cast<GLuint>(program), GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(static_cast<GLuint>(program), static_cast<GLuint>(u), sizeof name, nullptr, &size, &type, name);
        // GL reports an array once, under the name of its first element. An array reported as w[0]
        // with size 5 is cut to w here and then read as w[0] to w[4]; with size 1 the plain name w
        // is used, which GL accepts for the first element.
        std::string base(name);
        if (const size_t bracket = base.find('['); bracket != std::string::npos)
            base.resize(bracket);
        for (GLint element = 0; element < size; ++element)
        {
            UniformValue value;
            value.name = size > 1 ? base + "[" + std::to_string(element) + "]" : base;
            value.type = type;
            // The location is -1 for an active uniform that has none, such as a member of a
            // uniform block, and then there is nothing to read.
            const GLint at = glGetUniformLocation(static_cast<GLuint>(program), value.name.c_str());
            if (at < 0)
                continue;
            if (type == GL_INT || type == GL_BOOL || type == GL_SAMPLER_2D)
                glGetUniformiv(static_cast<GLuint>(program), at, value.i.data());
            else
                glGetUniformfv(static_cast<GLuint>(program), at, value.f.data());
            out.push_back(value);
        }
    }
}

// The state kept for clears and draws alike. The scissor test and box matter to both, since
// glClear is limited by them too.
void ReadCommon(Op& op)
{
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &op.framebuffer);
    op.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, op.scissor.data());
    glGetIntegerv(GL_VIEWPORT, op.viewport.data());
}

// Called before the real draw is passed on, so what it reads is the state that draw is about to
// use. It changes GL bindings while reading and puts them back, or the game's own draw would go
// wrong.
void RecordDraw(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)
{
    Op op;
    ReadCommon(op);
    glGetIntegerv(GL_CURRENT_PROGRAM, &op.program);
    ReadUniforms(op.program, op.uniforms);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &op.activeTexture);
    // The 2D binding can only be queried for the active unit, so each of the first four units is
    // made active in turn. The unit the game had active is restored after the loop.
    for (int unit = 0; unit < 4; ++unit)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &op.textures[static_cast<size_t>(unit)]);
    }
    glActiveTexture(static_cast<GLenum>(op.activeTexture));
    op.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &op.blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &op.blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &op.blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &op.blendDstAlpha);
    op.depthTest = glIsEnabled(GL_DEPTH_TEST);
    glGetIntegerv(GL_DEPTH_FUNC, &op.depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &op.depthMask);
    op.mode = mode;
    op.count = count;
    op.indexType = type;
    op.indexOffset = reinterpret_cast<uintptr_t>(indices);
    op.instances = instances;
    Geometry geometry;
    // The index buffer binding belongs to the bound vertex array, so this finds the index buffer
    // of the mesh being drawn.
    GLint elements = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
    geometry.indices = ReadBuffer(elements);
    for (GLuint a = 0; a < 6; ++a)
    {
        Attrib& attrib = geometry.attribs[a];
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attrib.enabled);
        if (!attrib.enabled)
            continue;
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attrib.buffer);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attrib.size);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attrib.type);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attrib.normalised);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attrib.stride);
        glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &attrib.divisor);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(a, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        // With a vertex buffer behind the attribute, this pointer is a byte offset into that
        // buffer and not an address.
        attrib.offset = reinterpret_cast<uintptr_t>(pointer);
        geometry.buffers[a] = InternBuffer(attrib.buffer);
    }
    // Taken before the push, so it is the index the new geometry is about to get: 0 for the first
    // draw, 1 for the second.
    op.geometry = gGeometries.size();
    gGeometries.push_back(std::move(geometry));
    gOps.push_back(std::move(op));
}

// Stands in for glBindFramebuffer between Install and Uninstall. A bind counts as redundant when
// it names the framebuffer already bound: binding 3, 3, 0 after 0 gives three binds, one of them
// redundant. gBound is kept up to date even when not counting.
void GLAPIENTRY CountingBind(GLenum target, GLuint framebuffer)
{
    if (gCounting)
    {
        ++gBinds;
        if (framebuffer == gBound)
            ++gRedundantBinds;
    }
    gBound = framebuffer;
    gRealBind(target, framebuffer);
}

// Records first and draws after, so the state is read before the driver sees the call.
void GLAPIENTRY RecordingInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances)
{
    if (gRecording)
        RecordDraw(mode, count, type, indices, instances);
    gRealInstanced(mode, count, type, indices, instances);
}

// GLEW reaches newer GL functions through pointers, so replacing two pointers redirects the
// callers that use them. GLEW must have been initialised before this, as that is what fills the
// pointers in.
void Install()
{
    // A second install would save CountingBind as the real function, and the hook would then call
    // itself without end.
    if (gRealBind)
        return;
    // RTLD_NEXT finds the next definition after the one in this program, which is the GL
    // library's. A plain lookup could return the glClear defined below.
    gRealClear = reinterpret_cast<ClearFn>(dlsym(RTLD_NEXT, "glClear"));
    gRealDraw = reinterpret_cast<DrawFn>(dlsym(RTLD_NEXT, "glDrawElements"));
    gRealBind = __glewBindFramebuffer;
    __glewBindFramebuffer = CountingBind;
    gRealInstanced = __glewDrawElementsInstanced;
    __glewDrawElementsInstanced = RecordingInstanced;
}

// Puts the saved pointers back and clears the installed flag, so that the benchmark of the next
// level can install again.
void Uninstall()
{
    if (!gRealBind)
        return;
    __glewBindFramebuffer = gRealBind;
    __glewDrawElementsInstanced = gRealInstanced;
    gRealBind = nullptr;
    gRealInstanced = nullptr;
}
} // namespace Trace

// The engine's (and the peer's) calls of these two reach the driver through here.
extern "C" void glClear(GLbitfield mask)
{
    // The peer's clears pass through here as well, so both frames are counted in the same way.
    if (Trace::gCounting)
        ++Trace::gClears;
    if (Trace::gRecording)
    {
        // The clear values are GL state and not arguments, so they have to be read now, before a
        // later call changes them.
        Trace::Op op;
        op.clear = true;
        op.bits = mask;
        Trace::ReadCommon(op);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, op.clearColour.data());
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &op.clearDepth);
        Trace::gOps.push_back(op);
    }
    // Clears also run where Install was not called, as in the sprite benchmark, so the real
    // function is looked up on first use.
    if (!Trace::gRealClear)
        Trace::gRealClear = reinterpret_cast<Trace::ClearFn>(dlsym(RTLD_NEXT, "glClear"));
    Trace::gRealClear(mask);
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // The 0 marks the draw as not instanced.
    if (Trace::gRecording)
        Trace::RecordDraw(mode, count, type, indices, 0);
    if (!Trace::gRealDraw)
        Trace::gRealDraw = reinterpret_cast<Trace::DrawFn>(dlsym(RTLD_NEXT, "glDrawElements"));
    Trace::gRealDraw(mode, count, type, indices);
}

namespace
{
// The recorded frame drawn with the peer's own GL objects.
class BarePeer
{
public:
    // Works in two passes over the recording. The first makes the targets and programs, which
    // fills mTextureMap; the second resolves the textures of the draws. In one pass, a draw that
    // samples a target first seen in a later op would be given the game's texture instead of the
    // peer's.
    BarePeer()
    {
        for (const Trace::Op& op : Trace::gOps)
        {
            MakeTarget(op.framebuffer);
            if (op.clear)
                continue;
            Program(op.program);
            for (GLint texture : op.textures)
                MapTexture(texture);
        }
        for (const Trace::Op& op : Trace::gOps)
        {
            // Clears get a plan too, with only the framebuffer set, so that mPlans[k] belongs to
            // gOps[k] for each k.
            mPlans.push_back({});
            Plan& plan = mPlans.back();
            plan.framebuffer = mTargets[op.framebuffer].framebuffer;
            if (op.clear)
                continue;
            plan.program = mPrograms[op.program];
            // The location is asked of the peer's own program, as the linker may number uniforms
            // differently there. The value is not copied: the plan points into the recorded op.
            for (const Trace::UniformValue& value : op.uniforms)
                plan.uniforms.push_back({glGetUniformLocation(plan.program, value.name.c_str()), &value});
            for (size_t unit = 0; unit < 4; ++unit)
                plan.textures[unit] = MapTexture(op.textures[unit]);
            plan.vao = Vao(op.geometry);
        }
    }

    // Frees the peer's own GL objects, so the context must still be current. Sprite textures
    // belong to the game and are left alone.
    ~BarePeer()
    {
        for (auto& [id, vao] : mVaos)
            glDeleteVertexArrays(1, &vao);
        for (GLuint buffer : mOwnedBuffers)
            glDeleteBuffers(1, &buffer);
        for (auto& [id, program] : mPrograms)
            glDeleteProgram(program);
        // The entry for framebuffer 0 stands for the window and owns nothing, so it is skipped.
        for (auto& [id, target] : mTargets)
            if (target.framebuffer)
            {
                glDeleteFramebuffers(1, &target.framebuffer);
                glDeleteTextures(static_cast<GLsizei>(target.textures.size()), target.textures.data());
                if (target.depth)
                    glDeleteRenderbuffers(1, &target.depth);
            }
    }

    // One frame, and the swap, as the game frame ends with one.
    void DrawFrame(bool swap = true)
    {
        // Begins with nothing known about the GL state, because the game may have drawn since the
        // last call. The first use of each kind of state is then sent to GL, and later ones only
        // on a change.
        State state;
        // What was cleared or drawn last frame says nothing about this one, so the first colour or
        // depth clear of a target is issued again.
        for (auto& [id, target] : mTargets)
            target.cleared = target.drawn = 0;
        for (size_t k = 0; k < Trace::gOps.size(); ++k)
        {
            const Trace::Op& op = Trace::gOps[k];
            const Plan& plan = mPlans[k];
            Target& target = mTargets[op.framebuffer];
            if (op.clear)
            {
                // Nothing drawn since the same clear: it changes nothing.
                const GLbitfield needed = op.bits & ~(target.cleared & ~target.drawn);
                // Matching bits are not enough to skip a clear: another colour or another scissor
                // box would leave different pixels. These are compared with the last clear issued
                // on this target.
                const bool same = op.clearColour == target.clearColour && op.scissor == target.clearBox &&
                                  op.scissorTest == target.clearScissored;
                // If colour and depth were cleared and only colour was drawn since, a second clear
                // of both still needs colour and is issued. If nothing was drawn since, no bit is
                // needed and it is skipped. A clear that touches neither colour nor depth is
                // skipped too.
                if ((needed == 0 && same) || (op.bits & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)) == 0)
                    continue;
                BindTarget(state, plan.framebuffer);
                Scissor(state, op);
                glClearColor(op.clearColour[0], op.clearColour[1], op.clearColour[2], op.clearColour[3]);
                glClearDepth(op.clearDepth);
                glClear(op.bits);
                // The whole recorded mask was cleared, so these bits now count as clean until the
                // next draw into the target.
                target.cleared |= op.bits;
                target.drawn &= ~op.bits;
                target.clearColour = op.clearColour;
                target.clearBox = op.scissor;
                target.clearScissored = op.scissorTest;
                continue;
            }
            BindTarget(state, plan.framebuffer);
            Scissor(state, op);
            // Set for draws only, as glClear pays no attention to the viewport.
            if (op.viewport != state.viewport)
            {
                glViewport(op.viewport[0], op.viewport[1], op.viewport[2], op.viewport[3]);
                state.viewport = op.viewport;
            }
            Toggle(GL_BLEND, op.blend, state.blend);
            Toggle(GL_DEPTH_TEST, op.depthTest, state.depthTest);
            // The blend factors have no effect while blending is off, so they are left alone until
            // a draw blends.
            if (op.blend)
            {
                const std::array<GLint, 4> blend{op.blendSrcRgb, op.blendDstRgb, op.blendSrcAlpha, op.blendDstAlpha};
                if (blend != state.blendFunc)
                {
                    glBlendFuncSeparate(static_cast<GLenum>(blend[0]), static_cast<GLenum>(blend[1]),
                                        static_cast<GLenum>(blend[2]), static_cast<GLenum>(blend[3]));
                    state.blendFunc = blend;
                }
            }
            if (op.depthFunc != state.depthFunc)
            {
                glDepthFunc(static_cast<GLenum>(op.depthFunc));
                state.depthFunc = op.depthFunc;
            }
            if (op.depthMask != state.depthMask)
            {
                glDepthMask(op.depthMask);
                state.depthMask = op.depthMask;
            }
            if (plan.program != state.program)
            {
                glUseProgram(plan.program);
                state.program = plan.program;
            }
            // Uniforms are sent for each draw without comparing them to the last values. This must
            // come after glUseProgram, since glUniform calls act on the program in use.
            for (const auto& [at, value] : plan.uniforms)
                SetUniform(at, *value);
            for (size_t unit = 0; unit < 4; ++unit)
                if (plan.textures[unit] != state.textures[unit])
                {
                    // The bind acts on the active unit, so the unit is selected first. Both calls
                    // are saved when the unit already holds the texture.
                    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                    glBindTexture(GL_TEXTURE_2D, plan.textures[unit]);
                    state.textures[unit] = plan.textures[unit];
                }
            if (plan.vao != state.vao)
            {
                glBindVertexArray(plan.vao);
                state.vao = plan.vao;
            }
            const void* offset = reinterpret_cast<const void*>(op.indexOffset);
            if (op.instances > 0)
                glDrawElementsInstanced(op.mode, op.count, op.indexType, offset, op.instances);
            else
                glDrawElements(op.mode, op.count, op.indexType, offset);
            // GL writes depth only when the depth test is on and the depth mask allows it; a draw
            // without both leaves an earlier depth clear intact. Colour is counted as drawn by any
            // draw.
            target.drawn |= GL_COLOR_BUFFER_BIT | (op.depthTest && op.depthMask ? GL_DEPTH_BUFFER_BIT : 0u);
        }
        glBindVertexArray(0);
        glUseProgram(0);
        if (state.framebuffer != 0)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Skipped when the caller wants to read the back buffer, whose content is undefined after
        // an ordinary swap.
        if (swap)
            SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    }

private:
    // The peer's counterpart of one of the game's framebuffers, with the record of clears that
    // lets DrawFrame leave out repeated ones.
    struct Target
    {
        GLuint framebuffer = 0;
        std::vector<GLuint> textures;
        GLuint depth = 0;
        // Buffer bits for the current frame: cleared holds what has been cleared so far, drawn
        // what has been written since its last clear.
        GLbitfield cleared = 0, drawn = 0;
        std::array<float, 4> clearColour{};
        std::array<GLint, 4> clearBox{};
        GLboolean clearScissored = GL_FALSE;
    };
    // What the peer needs for one op beyond the op itself: its own object names in place of the
    // game's. The uniform pointers lead into gOps.
    struct Plan
    {
        GLuint framebuffer = 0, program = 0, vao = 0;
        std::vector<std::pair<GLint, const Trace::UniformValue*>> uniforms;
        std::array<GLuint, 4> textures{};
    };
    // The GL state as DrawFrame last set it. The object names begin at ~0u, the switches at 2 and
    // the boxes at -1, values that no recorded op is expected to hold, so the first comparison
    // fails and the state is sent.
    struct State
    {
        GLuint framebuffer = ~0u, program = ~0u, vao = ~0u;
        std::array<GLuint, 4> textures{~0u, ~0u, ~0u, ~0u};
        GLboolean blend = 2, depthTest = 2, depthMask = 2, scissorTest = 2;
        std::array<GLint, 4> blendFunc{}, viewport{-1, -1, -1, -1}, scissor{-1, -1, -1, -1};
        GLint depthFunc = -1;
    };

    // Switches a GL capability only when it differs from current, and stores the new value there
    // so that the next draw can skip the call.
    static void Toggle(GLenum cap, GLboolean on, GLboolean& current)
    {
        if (on == current)
            return;
        on ? glEnable(cap) : glDisable(cap);
        current = on;
    }

    static void BindTarget(State& state, GLuint framebuffer)
    {
        if (framebuffer == state.framebuffer)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        state.framebuffer = framebuffer;
    }

    static void Scissor(State& state, const Trace::Op& op)
    {
        Toggle(GL_SCISSOR_TEST, op.scissorTest, state.scissorTest);
        if (op.scissor != state.scissor)
        {
            glScissor(op.scissor[0], op.scissor[1], op.scissor[2], op.scissor[3]);
            state.scissor = op.scissor;
        }
    }

    // Picks the upload call by the recorded type. A location of -1 means the peer's program has no
    // such uniform, and nothing is sent.
    static void SetUniform(GLint at, const Trace::UniformValue& value)
    {
        if (at < 0)
            return;
        switch (value.type)
        {
        case GL_FLOAT: glUniform1f(at, value.f[0]); break;
        case GL_FLOAT_VEC2: glUniform2fv(at, 1, value.f.data()); break;
        case GL_FLOAT_VEC3: glUniform3fv(at, 1, value.f.data()); break;
        case GL_FLOAT_VEC4: glUniform4fv(at, 1, value.f.data()); break;
        // Not transposed: glGetUniformfv returned the matrix in GL's own column order, and it goes
        // back in the same order.
        case GL_FLOAT_MAT4: glUniformMatrix4fv(at, 1, GL_FALSE, value.f.data()); break;
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D: glUniform1i(at, value.i[0]); break;
        default: break;
        }
    }

    // A counterpart of the game's target: textures of the same size and format, the same depth.
    void MakeTarget(GLint framebuffer)
    {
        if (mTargets.count(framebuffer))
            return;
        // The entry is made before the test for 0, so the window gets one as well. Its framebuffer
        // stays 0, and the peer draws into the same window as the game.
        Target& target = mTargets[framebuffer];
        if (framebuffer == 0)
            return;
        GLint previous = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        std::vector<std::pair<GLenum, GLint>> colours;
        // Notes which of the first two colour attachments hold a texture, and under which name, so
        // that their size and format can be copied below.
        for (GLenum attachment : {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1})
        {
            GLint type = GL_NONE, name = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            if (type != GL_TEXTURE)
                continue;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            colours.push_back({attachment, name});
        }
        GLint depthType = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                              &depthType);
        // The draw buffers are state of the bound framebuffer, so they must be read here, before
        // the peer's own framebuffer is bound.
        GLint drawBuffers[2] = {GL_NONE, GL_NONE};
        glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffers[0]);
        glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffers[1]);
        GLuint own = 0;
        glGenFramebuffers(1, &own);
        glBindFramebuffer(GL_FRAMEBUFFER, own);
        // Set by the loop over the colour textures and used again for the depth storage, which so
        // gets the size of the last colour attachment.
        GLint width = 0, height = 0;
        for (const auto& [attachment, name] : colours)
        {
            GLint format = 0;
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name));
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            // No pixels are passed, so GL_RGBA and GL_FLOAT describe no data here; the format read
            // from the game's texture decides the storage.
            glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
            // The default minifying filter uses mipmaps, and this texture has none: without this
            // line it would be incomplete and could not be sampled properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
            target.textures.push_back(texture);
            // Lets a later pass that samples the game's target read the peer's copy instead.
            // Without this entry the peer would sample what the game drew.
            mTextureMap[static_cast<GLuint>(name)] = texture;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        if (depthType == GL_RENDERBUFFER)
        {
            glGenRenderbuffers(1, &target.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
        }
        const GLenum buffers[2] = {static_cast<GLenum>(drawBuffers[0]), static_cast<GLenum>(drawBuffers[1])};
        // One draw buffer is passed on when the second is unused, and both otherwise, so shaders
        // with two outputs write to both textures.
        glDrawBuffers(drawBuffers[1] == GL_NONE ? 1 : 2, buffers);
        target.framebuffer = own;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }

    GLuint MapTexture(GLint texture)
    {
        // A name missing from the map is no render target colour texture, so it is returned as it
        // is and the game's texture is shared. Right only once MakeTarget has run for the recorded
        // targets.
        auto it = mTextureMap.find(static_cast<GLuint>(texture));
        return it == mTextureMap.end() ? static_cast<GLuint>(texture) : it->second;
    }

    // A program of its own from the same sources.
    void Program(GLint program)
    {
        // Several draws use the same program; it is compiled and linked for the first one only.
        if (mPrograms.count(program))
            return;
        GLuint own = glCreateProgram();
        GLuint shaders[4] = {};
        GLsizei count = 0;
        glGetAttachedShaders(static_cast<GLuint>(program), 4, &count, shaders);
        for (GLsizei s = 0; s < count; ++s)
        {
            GLint type = 0, length = 0;
            glGetShaderiv(shaders[s], GL_SHADER_TYPE, &type);
            glGetShaderiv(shaders[s], GL_SHADER_SOURCE_LENGTH, &length);
            // The length GL reports includes the closing null, so a buffer of this size takes the
            // whole source. At least one byte keeps the string usable when a shader has no source.
            std::string source(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetShaderSource(shaders[s], length, nullptr, source.data());
            const char* text = source.c_str();
            const GLuint shader = glCreateShader(static_cast<GLenum>(type));
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(own, shader);
            // An attached shader is only marked here; GL frees it when the program is deleted.
            glDeleteShader(shader);
        }
        glLinkProgram(own);
        GLint linked = 0;
        glGetProgramiv(own, GL_LINK_STATUS, &linked);
        // Counted and not acted on here; the benchmark checks the count after construction and
        // reports an error.
        if (!linked)
            ++mUnlinked;
        mPrograms[program] = own;
    }

    // Returns the peer's copy of the recorded bytes at this index of gBuffers, made on first use.
    // Vertex arrays that need the same bytes share one GL buffer, and it is deleted once, through
    // mOwnedBuffers.
    GLuint Buffer(size_t index, GLenum binding)
    {
        auto it = mBuffers.find(index);
        if (it != mBuffers.end())
            return it->second;
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(binding, buffer);
        const std::string& bytes = Trace::gBuffers[index];
        glBufferData(binding, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        mOwnedBuffers.push_back(buffer);
        return mBuffers[index] = buffer;
    }

    // Geometries of the same content share one vertex array.
    GLuint Vao(size_t geometryIndex)
    {
        const Trace::Geometry& geometry = Trace::gGeometries[geometryIndex];
        // The index data enters the key as a hash, the vertex data as its index in gBuffers. A
        // mesh whose vertex buffer was refilled between two draws thus gets two vertex arrays, and
        // one drawn twice unchanged gets one.
        std::string key = std::to_string(std::hash<std::string>{}(geometry.indices));
        for (size_t a = 0; a < 6; ++a)
        {
            const Trace::Attrib& attrib = geometry.attribs[a];
            key += "|" + std::to_string(attrib.enabled) + "," + std::to_string(geometry.buffers[a]) + "," +
                   std::to_string(attrib.size) + "," + std::to_string(attrib.type) + "," + std::to_string(attrib.stride) +
                   "," + std::to_string(attrib.offset) + "," + std::to_string(attrib.divisor);
        }
        auto it = mVaos.find(key);
        if (it != mVaos.end())
            return it->second;
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        // Bound before the index buffer, because the index binding is stored in the vertex array
        // that is bound at that moment.
        glBindVertexArray(vao);
        GLuint indices = 0;
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size()), geometry.indices.data(),
                     GL_STATIC_DRAW);
        mOwnedBuffers.push_back(indices);
        for (GLuint a = 0; a < 6; ++a)
        {
            const Trace::Attrib& attrib = geometry.attribs[a];
            if (!attrib.enabled)
                continue;
            // glVertexAttribPointer stores whichever buffer is bound to GL_ARRAY_BUFFER, so the
            // right one has to be bound before it.
            glBindBuffer(GL_ARRAY_BUFFER, Buffer(geometry.buffers[a], GL_ARRAY_BUFFER));
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, attrib.size, static_cast<GLenum>(attrib.type), static_cast<GLboolean>(attrib.normalised),
                                  attrib.stride, reinterpret_cast<const void*>(attrib.offset));
            // A divisor of 0 steps the attribute per vertex and 1 steps it per instance; instanced
            // draws depend on it.
            glVertexAttribDivisor(a, static_cast<GLuint>(attrib.divisor));
        }
        // Unbound before other buffers are touched, so that a later index buffer bind does not
        // change this vertex array.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return mVaos[key] = vao;
    }

public:
    int mUnlinked = 0;

private:
    // Keyed by the game's framebuffer name, with 0 for the window.
    std::map<GLint, Target> mTargets;
    // From the game's render target textures to the peer's copies; textures that are not colour
    // attachments have no entry.
    std::map<GLuint, GLuint> mTextureMap;
    std::map<GLint, GLuint> mPrograms;
    std::map<size_t, GLuint> mBuffers;
    std::map<std::string, GLuint> mVaos;
    // Holds the vertex buffers made by Buffer and the index buffers made by Vao. The latter are in
    // no other member, so they would be lost without this list.
    std::vector<GLuint> mOwnedBuffers;
    std::vector<Plan> mPlans;
};
} // namespace

namespace
{
// The sprites scattered evenly over 10 by 10 grid cells; the camera sits in the middle of one
// cell and its 1280 x 720 view lies inside it, so it sees about 1% of them.
Space* MakeSpriteLevel(int sprites, bool partitioned)
{
    Factory::Instance()->RegisterAll();
    Settings::Instance()->mSpacePartitioning = partitioned;
    Settings::Instance()->mInEditor = false;
    // A fixed seed scatters the sprites in the same way each time, so the runs with partitioning
    // on and off draw the same level.
    Random::Seed(11);
    Space* space = Factory::Instance()->Create<Space>();
    space->mSpacePartitioningEnabled = partitioned;
    Scene::Instance()->mSpaces.push_back(space);
    const float cellX = static_cast<float>(Space::kDefaultGridX), cellY = static_cast<float>(Space::kDefaultGridY);
    for (int i = 0; i < sprites; ++i)
    {
        GameObject* object = space->CreateObject("Sprite");
        auto* transform = Factory::Instance()->Create<TransformComponent>();
        object->AddComponent(transform);
        // Turns a random number into a place within five cells of the origin: 0.75 of kMax gives
        // (0.75 - 0.5) * 10, which is 2.5 cells to the right.
        const float x = (static_cast<float>(Random::Next()) / Random::kMax - 0.5f) * 10.0f * cellX;
        const float y = (static_cast<float>(Random::Next()) / Random::kMax - 0.5f) * 10.0f * cellY;
        transform->SetWorldPosition({x, y, 0.0f});
        transform->SetWorldScale({32.0f, 32.0f});
        object->AddComponent(Factory::Instance()->Create<Renderable>());
    }
    GameObject* cameraObject = space->CreateObject("Camera");
    auto* cameraTransform = Factory::Instance()->Create<TransformComponent>();
    cameraObject->AddComponent(cameraTransform);
    // Cell borders lie at multiples of the cell size, so half a cell in each direction is the
    // middle of a cell.
    cameraTransform->SetWorldPosition({cellX / 2.0f, cellY / 2.0f, 20.0f});
    auto* camera = Factory::Instance()->Create<CameraComponent>();
    camera->GetCamera().SetSize({1280.0f, 720.0f});
    cameraObject->AddComponent(camera);
    space->InitializeComponents();
    space->FillGrid(true);
    space->FillGrid(false);
    return space;
}

// One game frame as the engine runs it, finished on the GPU: the space's update (the active set),
// the render manager's update and the game frame.
void BM_GameFrameOfSprites(benchmark::State& state)
{
    // Declared first, so the context outlives the data folder and the GL objects that are released
    // at the end of the function.
    GLTestContext gl(1280, 720);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context (run under Xvfb)");
        return;
    }
    TempDataDir data;
    data.CopyGameFolder("data/shaders");
    data.CopyGameFolder("data/Textures");
    RenderManager* renderer = RenderManager::Instance();
    renderer->Initialize();
    ResourceManager::Instance()->Load(Renderable::kDefaultTexture);
    const int sprites = static_cast<int>(state.range(0));
    const bool partitioned = state.range(1) != 0;
    Space* space = MakeSpriteLevel(sprites, partitioned);
    size_t drawn = 0;
    for (auto _ : state)
    {
        space->Update();
        renderer->Update();
        renderer->RenderGame();
        // Waits for the GPU, so the time covers the drawing and not just the queueing of commands.
        glFinish();
    }
    if (partitioned)
    {
        // The list size is read after one more update outside the timed loop, so counting adds
        // nothing to the frame time.
        space->Update();
        renderer->Update();
        drawn = renderer->mCollectedRenderables.size();
    }
    // Measured only with partitioning on; with it off the counter is simply the number of sprites
    // in the level.
    state.counters["sprites_visited"] = static_cast<double>(partitioned ? drawn : static_cast<size_t>(sprites));
    renderer->DeleteRenderTargets();
    renderer->ClearFrameLists();
    // The scene holds a plain pointer to the space, so it is dropped before the space is deleted.
    Scene::Instance()->mSpaces.clear();
    space->Shutdown();
    delete space;
    renderer->Shutdown();
    // Settings is shared by the whole process, so the switch is put back for the benchmarks that
    // run later.
    Settings::Instance()->mSpacePartitioning = false;
}

// The window's back buffer, RGBA8.
std::vector<unsigned char> ReadWindow()
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, to match the width * height * 4 bytes of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The benchmark's argument is an index into this list, so the range given at its registration, 0
// to 6, has to follow the list when a level is added or removed.
const char* const kShippedLevels[] = {"MainMenu", "Tutorial", "Default", "CityLevel", "ForestLevel",
                                      "HoverBoardLevel", "FinalArena"};

// A shipped level's game frame as drawn (the render manager's frame and the swap, finished on the
// GPU) against the bare peer drawing the same frame, in the same run and window. "ratio" is the
// first over the second; binds and clears are counted over one frame of each.
void BM_ShippedLevelDrawing(benchmark::State& state)
{
    const std::string level = kShippedLevels[state.range(0)];
    std::string text;
    FileSystem::ReadFile(std::string(VORLUNE_SOURCE_DIR) + "/data/Levels/" + level + ".lvl", text);
    SteppedEngine engine(level + ".lvl", text, ShippedExtras::Resources());
    if (!engine.Started())
    {
        state.SkipWithError("the engine did not start (run under Xvfb)");
        return;
    }
    state.SetLabel(level);
    // After these two steps only RenderGame is called, so the level is not stepped between the
    // recorded frame and the timed ones.
    engine.Step(2);
    RenderManager* renderer = RenderManager::Instance();
    Trace::Install();
    // Runs one frame with counting on and hands back its totals. gBound is read from GL first, so
    // a frame that begins by binding what is already bound has that bind counted as redundant.
    auto count = [](const std::function<void()>& frame, double& binds, double& redundant, double& clears) {
        Trace::gBinds = Trace::gRedundantBinds = Trace::gClears = 0;
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        Trace::gBound = static_cast<GLuint>(bound);
        Trace::gCounting = true;
        frame();
        Trace::gCounting = false;
        binds = Trace::gBinds;
        redundant = Trace::gRedundantBinds;
        clears = Trace::gClears;
    };
    auto gameFrame = [renderer] { renderer->RenderGame(); };
    double gameBinds = 0, gameRedundant = 0, gameClears = 0;
    count(gameFrame, gameBinds, gameRedundant, gameClears);
    Trace::gOps.clear();
    Trace::gRecording = true;
    renderer->RenderGame();
    Trace::gRecording = false;
    // The frame as the game left it in the back buffer (the swap here keeps it), to check the
    // peer's picture against.
    const std::vector<unsigned char> gamePixels = ReadWindow();
    size_t draws = 0;
    for (const Trace::Op& op : Trace::gOps)
        draws += op.clear ? 0 : 1;
    {
        // Lives in its own block, so that it is destroyed before the recorded lists it points into
        // are cleared.
        BarePeer peer;
        if (peer.mUnlinked > 0)
            state.SkipWithError("a program of the peer did not link");
        // Drawn without the swap, so the picture is still in the back buffer when ReadWindow reads
        // it.
        peer.DrawFrame(false);
        const std::vector<unsigned char> barePixels = ReadWindow();
        size_t differing = 0;
        // Steps by whole pixels of 4 bytes; a pixel counts once, however many of its channels
        // differ. The smaller size is the limit, so neither vector is read past its end.
        for (size_t i = 0; i + 3 < std::min(gamePixels.size(), barePixels.size()); i += 4)
            differing += std::memcmp(&gamePixels[i], &barePixels[i], 4) != 0 ? 1 : 0;
        state.counters["peer_pixels_differ"] = static_cast<double>(differing);
        auto bareFrame = [&peer] { peer.DrawFrame(); };
        double bareBinds = 0, bareRedundant = 0, bareClears = 0;
        count(bareFrame, bareBinds, bareRedundant, bareClears);
        auto timeFrames = [](const std::function<void()>& frame, int frames) {
            // Work still queued from the other side is finished before the clock starts, or it
            // would be charged to this frame. The second glFinish brings this frame's own GPU work
            // into the time.
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i)
                frame();
            glFinish();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        constexpr int kFrames = 10;
        double ours = 0.0, bare = 0.0;
        // Frame by frame in turn, so a change of the machine's load falls on both alike.
        for (auto _ : state)
            for (int frame = 0; frame < kFrames; ++frame)
            {
                ours += timeFrames(gameFrame, 1);
                bare += timeFrames(bareFrame, 1);
            }
        // The number of frames timed on each side. Five iterations make 50, so a total of 0.4 s is
        // reported as 8 ms a frame.
        const double frames = kFrames * static_cast<double>(state.iterations());
        state.counters["frame_ms"] = 1e3 * ours / frames;
        state.counters["bare_frame_ms"] = 1e3 * bare / frames;
        state.counters["ratio"] = ours / bare;
        state.counters["draws"] = static_cast<double>(draws);
        state.counters["binds"] = gameBinds;
        state.counters["redundant_binds"] = gameRedundant;
        state.counters["clears"] = gameClears;
        state.counters["bare_binds"] = bareBinds;
        state.counters["bare_clears"] = bareClears;
    }
    Trace::Uninstall();
    // The next level records into the same lists. gBuffers and gBufferIndex must be emptied
    // together, or the index would lead to entries that are gone.
    Trace::gOps.clear();
    Trace::gBuffers.clear();
    Trace::gBufferIndex.clear();
    Trace::gGeometries.clear();
}
} // namespace

// The main menu and the six gameplay levels.
BENCHMARK(BM_ShippedLevelDrawing)->DenseRange(0, 6)->Iterations(5)->Unit(benchmark::kMillisecond);

// 10,000 sprites with partitioning off and on in the same run (the target: on at most 5% of off),
// and the frame of an empty level: the fixed cost of the clears, the ten blur passes and the
// composite at 1280 x 720, which both of the others pay too.
BENCHMARK(BM_GameFrameOfSprites)
    ->ArgNames({"sprites", "partitioned"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
