#pragma once

#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bg {

struct MeshData;

/// A UI vertex: position in pixels (origin bottom-left), texture coordinate, colour.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    std::uint8_t color[4];
};

/// One particle as drawn: centre and size, velocity (for streaks) and stretch, colour.
struct ParticleInstance {
    Vector4 positionSize;
    Vector4 velocityStretch;
    std::uint8_t color[4];
};

enum class BlendMode { Off, Alpha, Additive };

/// The thin layer over OpenGL 3.3 core / OpenGL ES 3.0 that the renderer draws through. It holds
/// the entry points of the context that was current when it was made; use it only while that
/// context is current. Handles are GL object names; 0 is "none".
class GlDevice {
public:
    using ProcLoader = void* (*)(const char* name);

    /// Loads the entry points through `loader`. Null, with `error` set, when an entry point is
    /// missing or the context is older than GL 3.3 / ES 3.0.
    static std::unique_ptr<GlDevice> Create(ProcLoader loader, std::string& error);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// True on OpenGL ES contexts (shaders then use the ES dialect).
    bool IsEs() const { return m_es; }
    /// "renderer | version" as the driver reports them.
    const std::string& Description() const { return m_description; }

    // Programs -----------------------------------------------------------------------------------
    /// Compiles and links; 0 with the compiler's log in `log` on failure.
    unsigned CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string& log);
    /// Deletes a program (0 is ignored).
    void DeleteProgram(unsigned program);
    /// Makes `program` the one the Set* calls and draws use.
    void UseProgram(unsigned program);
    /// -1 when the program has no such (used) uniform; setting -1 does nothing.
    int UniformLocation(unsigned program, const char* name) const;
    /// Uniform setters for the program in use.
    void SetInt(int location, int value);
    /// See SetInt.
    void SetFloat(int location, float value);
    /// See SetInt.
    void SetVec2(int location, Vector2 value);
    /// See SetInt.
    void SetVec3(int location, Vector3 value);
    /// See SetInt.
    void SetVec4(int location, Vector4 value);
    /// See SetInt.
    void SetMat4(int location, const Matrix4& value);
    /// Sets `count` elements of a vec4 array uniform (none when count is 0).
    void SetVec4Array(int location, const Vector4* values, int count);

    // Geometry -----------------------------------------------------------------------------------
    struct Geometry {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    /// A static mesh whose instances take their model matrices from an instance buffer.
    Geometry CreateMesh(const MeshData& mesh);
    /// The unit quad particles are drawn with.
    Geometry CreateParticleQuad();
    /// Streaming UI geometry, refilled with UploadUi.
    Geometry CreateUiGeometry();
    void UploadUi(Geometry& geometry, const std::vector<UiVertex>& vertices,
                  const std::vector<std::uint32_t>& indices);
    /// Deletes the geometry's GL objects and resets it.
    void DeleteGeometry(Geometry& geometry);

    /// An empty buffer for Upload.
    unsigned CreateBuffer();
    /// Deletes a buffer (0 is ignored).
    void DeleteBuffer(unsigned buffer);
    /// Replaces the whole contents of a streaming buffer.
    void Upload(unsigned buffer, const void* data, std::size_t bytes);

    /// Draws `count` instances of a mesh with matrices at `offset` bytes into `instances`.
    void DrawMeshInstances(const Geometry& mesh, unsigned instances, std::size_t offset, int count);
    /// Draws `count` particles whose ParticleInstance records start at `offset` bytes.
    void DrawParticles(const Geometry& quad, unsigned instances, std::size_t offset, int count);
    /// Draws `indexCount` indices of the uploaded UI geometry from `firstIndex`.
    void DrawUi(const Geometry& ui, int firstIndex, int indexCount);
    /// Triangles whose vertex positions the shader makes from gl_VertexID.
    void DrawProcedural(int vertexCount);

    // Textures -----------------------------------------------------------------------------------
    struct TextureDesc {
        int width = 0;
        int height = 0;
        bool singleChannel = false; ///< R8 instead of RGBA8
        bool linear = true;
        bool repeat = true;
        bool mipmaps = true;
    };
    /// A texture from rows bottom-up (null pixels: contents undefined, for render targets).
    unsigned CreateTexture(const TextureDesc& desc, const std::uint8_t* pixels);
    /// Replaces a texture's size, contents and sampling.
    void UpdateTexture(unsigned texture, const TextureDesc& desc, const std::uint8_t* pixels);
    /// Binds `texture` to texture unit `unit`.
    void BindTexture(int unit, unsigned texture);
    /// Deletes a texture (0 is ignored).
    void DeleteTexture(unsigned texture);

    // Render targets -----------------------------------------------------------------------------
    struct Target {
        unsigned framebuffer = 0;
        unsigned colour = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
    };
    /// An offscreen colour + depth target; false when the driver refuses the combination.
    bool CreateTarget(int width, int height, Target& out);
    /// Deletes a target's GL objects and resets it.
    void DeleteTarget(Target& target);
    /// Draws into `framebuffer` (0: the window).
    void BindFramebuffer(unsigned framebuffer);
    /// Stretches the colour of `from` over `framebuffer`'s `width` x `height` pixels (each takes
    /// the nearest pixel of `from`) and leaves `framebuffer` bound.
    void Blit(const Target& from, unsigned framebuffer, int width, int height);
    /// Reads the bound framebuffer's colour, rows bottom-up, 4 bytes per pixel.
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);

    // State --------------------------------------------------------------------------------------
    /// The pixel rectangle draws map to (from the bottom-left).
    void Viewport(int x, int y, int width, int height);
    /// Clears colour (when given) and depth (when asked) inside the scissor rect.
    void Clear(const Color* colour, bool depth);
    /// Limits clears and draws to a rectangle, or lifts the limit.
    void SetScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0);
    /// Depth test (less or equal) and depth writes on or off.
    void SetDepth(bool test, bool write);
    /// Off, alpha blending, or additive (for glows).
    void SetBlend(BlendMode mode);
    /// Back faces (clockwise on screen) culled or drawn.
    void SetCulling(bool enabled);
    /// Waits until every command so far has finished (for timing).
    void Finish();
    /// Starts work on every command so far without waiting for it.
    void Flush();

    struct Api;

private:
    GlDevice();
    std::unique_ptr<Api> m_gl;
    bool m_es = false;
    std::string m_description;
    unsigned m_emptyArray = 0;
};

} // namespace bg
