/*
 * Wraps the OpenGL calls a renderer needs behind plain handles and small structs. Create loads
 * every entry point into one table, checks the context version and sets the fixed state; the other
 * methods call through that table and need the same context current. Geometry is built once with
 * its vertex layout recorded, while per-instance data is uploaded to separate buffers and attached
 * at draw time. GL's bindings are shared state: uniforms go to the program in use, clears and
 * reads to the bound framebuffer, and texture uploads take over unit 0.
 */
#include "platform/render/GlDevice.h"

#include "platform/render/MeshData.h"
#include "platform/render/MipLevels.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace bg {

// Every entry point the renderer uses; all exist in both GL 3.3 core and GLES 3.0.
#define BG_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                                                         \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLSCISSORPROC, Scissor)                                                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                         \
    X(PFNGLCULLFACEPROC, CullFace)                                                                           \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                         \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                         \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                         \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                             \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                           \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                             \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLFINISHPROC, Finish)                                                                               \
    X(PFNGLFLUSHPROC, Flush)

// One function pointer per entry of the list above, null until Create loads it. The same list
// produces both the members and the loading code, so a new entry point needs only one new line
// there.
struct GlDevice::Api {
#define BG_GL_MEMBER(type, name) type name = nullptr;
    BG_GL_FUNCTIONS(BG_GL_MEMBER)
#undef BG_GL_MEMBER
};

namespace {

// Mesh vertex attributes 0-4, instance matrix columns 5-8.
constexpr GLuint kInstanceMatrix = 5;

// With a buffer bound, GL reads these pointer parameters as byte offsets into the buffer; this
// makes the conversion explicit.
void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

} // namespace

// The table starts out with null pointers, so a device is usable only after Create has filled it.
GlDevice::GlDevice() : m_gl(std::make_unique<Api>()) {}

// The check matters when Create gives up early: the array has not been made then, and its delete
// function may not be loaded. Otherwise the context must still be current here.
GlDevice::~GlDevice() {
    if (m_emptyArray)
        m_gl->DeleteVertexArrays(1, &m_emptyArray);
}

// Returns null with the reason in `error` when an entry point is missing, no context is current or
// the version is too old; on success `error` is left as it was. The context must be current before
// the call.
std::unique_ptr<GlDevice> GlDevice::Create(ProcLoader loader, std::string& error) {
    std::unique_ptr<GlDevice> d(new GlDevice());
    Api& gl = *d->m_gl;
// The member name doubles as the GL name, so GetString is looked up as "glGetString". The return
// leaves Create itself, at the first entry that cannot be found.
#define BG_GL_LOAD(type, name)                                                                               \
    gl.name = reinterpret_cast<type>(loader("gl" #name));                                                    \
    if (!gl.name) {                                                                                          \
        error = "OpenGL entry point gl" #name " is missing";                                                 \
        return nullptr;                                                                                      \
    }
    BG_GL_FUNCTIONS(BG_GL_LOAD)
#undef BG_GL_LOAD
    const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    // A loader may hand out pointers without a context, so loading them proves nothing; a null
    // version string does show that none is current.
    if (!version) {
        error = "no current OpenGL context";
        return nullptr;
    }
    const std::string v = version;
    // ES contexts report "OpenGL ES 3.0 ...", desktop ones start with the number, as in "3.3.0
    // ...". Searching backwards from position 0 tests the prefix only, and skipping 10 characters
    // lands on the ES version number.
    d->m_es = v.rfind("OpenGL ES", 0) == 0;
    int major = 0, minor = 0;
    std::sscanf(v.c_str() + (d->m_es ? 10 : 0), "%d.%d", &major, &minor);
    // Desktop 3.2 is refused while ES 3.0 and desktop 4.1 pass. A string that does not parse
    // leaves major at 0 and is refused too.
    if (major < 3 || (!d->m_es && major == 3 && minor < 3)) {
        error = "OpenGL 3.3 or OpenGL ES 3.0 needed, the driver offers " + v;
        return nullptr;
    }
    d->m_description = std::string(renderer ? renderer : "?") + " | " + v;
    // Core profiles reject draws with no vertex array bound, so DrawProcedural binds this one,
    // which has no attributes.
    gl.GenVertexArrays(1, &d->m_emptyArray);
    // The settings from here to the return are made once and not changed by any other method;
    // SetCulling and SetDepth only switch the tests that use them.
    gl.FrontFace(GL_CW); // left-handed view: outward faces wind clockwise on screen
    gl.CullFace(GL_BACK);
    // A fragment at exactly the stored depth passes, so a surface at the far plane still draws
    // over a depth buffer cleared to 1.
    gl.DepthFunc(GL_LEQUAL);
    // Pixel rows are packed without padding. GL's default of 4 would take a single-channel row 3
    // pixels wide as 4 bytes and skew the image.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    return d;
}

// ---- programs -----------------------------------------------------------------------------------

unsigned GlDevice::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::string& log) {
    // Returns 0 on failure, with no shader or program left behind. Messages are appended to `log`,
    // which is not cleared first.
    Api& gl = *m_gl;
    auto compile = [&](GLenum stage, const std::string& source) -> GLuint {
        const GLuint s = gl.CreateShader(stage);
        const char* text = source.c_str();
        // Null lengths tell GL to read the source up to its terminating zero, which c_str
        // provides.
        gl.ShaderSource(s, 1, &text, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            // Zeroed so that a driver with nothing to say yields an empty string; messages beyond
            // 4095 characters are cut off.
            char buffer[4096] = {};
            gl.GetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
            log += std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + buffer;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before either is checked, so one log can report errors in both. The
    // stage that did compile must be deleted here, as no program will take it over.
    if (!vs || !fs) {
        if (vs)
            gl.DeleteShader(vs);
        if (fs)
            gl.DeleteShader(fs);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program, so the caller
    // has a single handle to look after.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[4096] = {};
        gl.GetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        log += std::string("link: ") + buffer;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

// Accepts the 0 that a failed CreateProgram returns.
void GlDevice::DeleteProgram(unsigned program) {
    if (program)
        m_gl->DeleteProgram(program);
}

// Selects the program that later draws run and that the Set methods below write to.
void GlDevice::UseProgram(unsigned program) {
    m_gl->UseProgram(program);
}

// Gives -1 for a name that is not an active uniform, including one the shader compiler dropped as
// unused. GL ignores writes to -1, so callers can pass the result to the Set methods unchecked.
int GlDevice::UniformLocation(unsigned program, const char* name) const {
    return m_gl->GetUniformLocation(program, name);
}

// Like the setters below, this writes to the program in use, so UseProgram must come first; the
// value then stays with that program. A sampler uniform is set here with the unit number given to
// BindTexture.
void GlDevice::SetInt(int location, int value) {
    m_gl->Uniform1i(location, value);
}
void GlDevice::SetFloat(int location, float value) {
    m_gl->Uniform1f(location, value);
}
void GlDevice::SetVec2(int location, Vector2 v) {
    m_gl->Uniform2f(location, v.x, v.y);
}
void GlDevice::SetVec3(int location, Vector3 v) {
    m_gl->Uniform3f(location, v.x, v.y, v.z);
}
void GlDevice::SetVec4(int location, Vector4 v) {
    m_gl->Uniform4f(location, v.x, v.y, v.z, v.w);
}
// No transpose is needed: glm stores matrices column by column, as GL expects.
void GlDevice::SetMat4(int location, const Matrix4& m) {
    m_gl->UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
// The count check also keeps values[0] from being touched for an empty array. The vectors are sent
// as one run of count * 4 floats.
void GlDevice::SetVec4Array(int location, const Vector4* values, int count) {
    if (count > 0)
        m_gl->Uniform4fv(location, count, glm::value_ptr(values[0]));
}

// ---- geometry -----------------------------------------------------------------------------------

GlDevice::Geometry GlDevice::CreateMesh(const MeshData& mesh) {
    // Records the vertex layout in a vertex array, so a draw only has to bind that and attach its
    // instances. The caller owns the result and releases it with DeleteGeometry.
    Api& gl = *m_gl;
    Geometry g;
    gl.GenVertexArrays(1, &g.vertexArray);
    gl.BindVertexArray(g.vertexArray);
    gl.GenBuffers(1, &g.vertexBuffer);
    // Each VertexAttribPointer call captures the buffer bound at that moment, so the vertex buffer
    // has to be bound before the layout is described.
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                  mesh.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(3);
    // Colour bytes are normalised: 255 reaches the shader as 1.0 and 128 as about 0.502. The flags
    // below are normalised the same way, so a shader does not see them as whole numbers.
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, flags)));
    // A matrix attribute takes four consecutive locations, one per column, and the divisor of 1
    // advances them per instance rather than per vertex. Their pointers are left to
    // DrawMeshInstances, which knows the buffer and offset; the mesh must not be drawn without
    // them.
    for (GLuint i = 0; i < 4; ++i) {
        gl.EnableVertexAttribArray(kInstanceMatrix + i);
        gl.VertexAttribDivisor(kInstanceMatrix + i, 1);
    }
    gl.GenBuffers(1, &g.indexBuffer);
    // The index buffer binding is stored in the bound vertex array, so drawing needs no separate
    // bind for it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                  GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh.indices.size());
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    gl.BindVertexArray(0);
    return g;
}

GlDevice::Geometry GlDevice::CreateParticleQuad() {
    // The quad is drawn without indices, so no index buffer is made for it.
    Api& gl = *m_gl;
    Geometry g;
    // Two triangles sharing the diagonal from (-1, -1) to (1, 1), as x, y pairs.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl.GenVertexArrays(1, &g.vertexArray);
    gl.BindVertexArray(g.vertexArray);
    gl.GenBuffers(1, &g.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    // Attributes 1 to 3 advance once per particle; DrawParticles points them at the instance
    // buffer.
    for (GLuint i = 1; i <= 3; ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribDivisor(i, 1);
    }
    // Counts vertices here, not indices: the six corners above, as DrawParticles passes it to
    // DrawArraysInstanced.
    g.indexCount = 6;
    gl.BindVertexArray(0);
    return g;
}

GlDevice::Geometry GlDevice::CreateUiGeometry() {
    // Sets up the layout with empty buffers, which UploadUi fills. The attribute pointers refer to
    // the buffer and an offset, not to its storage, so they survive each new upload.
    Api& gl = *m_gl;
    Geometry g;
    gl.GenVertexArrays(1, &g.vertexArray);
    gl.BindVertexArray(g.vertexArray);
    gl.GenBuffers(1, &g.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(UiVertex, color)));
    gl.GenBuffers(1, &g.indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    gl.BindVertexArray(0);
    return g;
}

void GlDevice::UploadUi(Geometry& g, const std::vector<UiVertex>& vertices,
                        const std::vector<std::uint32_t>& indices) {
    // Replaces the whole contents of both buffers, so DrawUi ranges refer to the latest upload
    // only. Giving a buffer new storage lets the driver keep the old block for draws still reading
    // it instead of waiting for them.
    Api& gl = *m_gl;
    gl.BindVertexArray(g.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                  vertices.data(), GL_STREAM_DRAW);
    // No bind is needed for the indices: binding the vertex array brought back the index buffer
    // that CreateUiGeometry attached. The vertex buffer binding is not kept that way, hence the
    // explicit one above.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                  indices.data(), GL_STREAM_DRAW);
    g.indexCount = static_cast<int>(indices.size());
    gl.BindVertexArray(0);
}

// Handles that were never made, such as the particle quad's index buffer, are skipped. The reset
// at the end makes a second call on the same geometry do nothing.
void GlDevice::DeleteGeometry(Geometry& g) {
    Api& gl = *m_gl;
    if (g.vertexArray)
        gl.DeleteVertexArrays(1, &g.vertexArray);
    if (g.vertexBuffer)
        gl.DeleteBuffers(1, &g.vertexBuffer);
    if (g.indexBuffer)
        gl.DeleteBuffers(1, &g.indexBuffer);
    g = {};
}

// Reserves a name only; storage comes with the first Upload.
unsigned GlDevice::CreateBuffer() {
    GLuint b = 0;
    m_gl->GenBuffers(1, &b);
    return b;
}

// The handle is passed by value, so the caller's copy is stale afterwards and must not be used
// again.
void GlDevice::DeleteBuffer(unsigned buffer) {
    if (buffer)
        m_gl->DeleteBuffers(1, &buffer);
}

// Replaces the buffer's entire contents, so all batches that share it must be uploaded together,
// before the draws that read them.
void GlDevice::Upload(unsigned buffer, const void* data, std::size_t bytes) {
    m_gl->BindBuffer(GL_ARRAY_BUFFER, buffer);
    m_gl->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Draws `count` copies of the mesh, reading one Matrix4 per copy from `instances`, starting
// `offset` bytes in. Several batches can therefore share one buffer: with 64-byte matrices, a
// batch starting at instance 10 has offset 640.
void GlDevice::DrawMeshInstances(const Geometry& mesh, unsigned instances, std::size_t offset, int count) {
    Api& gl = *m_gl;
    gl.BindVertexArray(mesh.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances);
    // The pointers are set again for each draw because neither GL 3.3 nor GLES 3.0 can start an
    // instanced draw at a later instance. They capture the instance buffer bound above. For offset
    // 640 the four columns start at 640, 656, 672 and 688.
    for (GLuint i = 0; i < 4; ++i)
        gl.VertexAttribPointer(kInstanceMatrix + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                               Offset(offset + i * sizeof(Vector4)));
    // The null pointer means offset 0 in the mesh's own index buffer.
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

// Works like DrawMeshInstances, with ParticleInstance records in place of matrices. Attribute 0
// keeps pointing at the corners recorded by CreateParticleQuad.
void GlDevice::DrawParticles(const Geometry& quad, unsigned instances, std::size_t offset, int count) {
    Api& gl = *m_gl;
    gl.BindVertexArray(quad.vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                           Offset(offset + offsetof(ParticleInstance, positionSize)));
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           Offset(offset + offsetof(ParticleInstance, velocityStretch)));
    // Four normalised bytes, so the shader receives the colour in the range 0 to 1.
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           Offset(offset + offsetof(ParticleInstance, color)));
    gl.DrawArraysInstanced(GL_TRIANGLES, 0, quad.indexCount, count);
}

// Draws one slice of the last UploadUi, so scissor or texture can change between slices without
// another upload. The start is given in indices and turned into bytes: firstIndex 30 becomes
// offset 120.
void GlDevice::DrawUi(const Geometry& ui, int firstIndex, int indexCount) {
    m_gl->BindVertexArray(ui.vertexArray);
    m_gl->DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                       Offset(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
}

// Supplies no vertex data, so the vertex shader has to work out positions from gl_VertexID. Each
// three vertices make a triangle.
void GlDevice::DrawProcedural(int vertexCount) {
    m_gl->BindVertexArray(m_emptyArray);
    m_gl->DrawArrays(GL_TRIANGLES, 0, vertexCount);
}

// ---- textures -----------------------------------------------------------------------------------

namespace {
// Acts on whatever texture is bound to the active unit, so the caller must bind its texture first.
void SetSampling(GlDevice::Api& gl, const GlDevice::TextureDesc& d) {
    const GLint wrap = d.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = d.linear ? GL_LINEAR : GL_NEAREST;
    // Filtered within the nearest mip level: blending two levels per fetch cost software
    // rasterisers about a tenth of the frame and is hard to tell apart.
    const GLint min = d.mipmaps ? (d.linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST) : mag;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // Has to be set explicitly, since GL's default minifying filter expects mip levels and a
    // texture without them would count as incomplete. That is also why the plain filter is used
    // when no mipmaps are asked for.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}
} // namespace

// Null pixels reserve storage without defining its contents, which is what CreateTarget relies on.
unsigned GlDevice::CreateTexture(const TextureDesc& desc, const std::uint8_t* pixels) {
    GLuint t = 0;
    m_gl->GenTextures(1, &t);
    UpdateTexture(t, desc, pixels);
    return t;
}

// Defines the image anew under the same handle, so size and format may differ from before.
// `pixels` must hold width * height * channels bytes, with the first row at texture coordinate v =
// 0. Afterwards unit 0 is active and holds this texture, so a caller using that unit must bind its
// own again.
void GlDevice::UpdateTexture(unsigned texture, const TextureDesc& desc, const std::uint8_t* pixels) {
    Api& gl = *m_gl;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // Single-channel images are stored in red alone, so shaders must read that component.
    const GLint internal = desc.singleChannel ? GL_R8 : GL_RGBA8;
    const GLenum format = desc.singleChannel ? GL_RED : GL_RGBA;
    gl.TexImage2D(GL_TEXTURE_2D, 0, internal, desc.width, desc.height, 0, format, GL_UNSIGNED_BYTE, pixels);
    SetSampling(gl, desc);
    if (!desc.mipmaps || !pixels)
        return;
    // Made here rather than by glGenerateMipmap: software drivers compile a blit shader for that,
    // which held up the first textured frame by tens of milliseconds.
    const int channels = desc.singleChannel ? 1 : 4;
    std::vector<std::uint8_t> level;
    const std::uint8_t* from = pixels;
    // Runs until both sides are 1, because a mipmapped texture needs its full chain to be
    // complete. Sides halve rounding down but never below 1, as GL requires: 8x2 gives 4x1, 2x1
    // and 1x1, and a 1x1 image adds no levels.
    for (int i = 1, w = desc.width, h = desc.height; w > 1 || h > 1; ++i) {
        // Each level is made from the one before it, not from the full image. From the second pass
        // on, the source is `level` itself, which is only replaced once the smaller image has been
        // built.
        level = HalfSizeImage(from, w, h, channels);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        gl.TexImage2D(GL_TEXTURE_2D, i, internal, w, h, 0, format, GL_UNSIGNED_BYTE, level.data());
        // Taken again on each pass, since the assignment may have moved the storage.
        from = level.data();
    }
}

// Leaves `unit` as the active one. A shader reaches the texture through a sampler uniform set to
// the same number.
void GlDevice::BindTexture(int unit, unsigned texture) {
    m_gl->ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    m_gl->BindTexture(GL_TEXTURE_2D, texture);
}

void GlDevice::DeleteTexture(unsigned texture) {
    if (texture)
        m_gl->DeleteTextures(1, &texture);
}

// ---- targets ------------------------------------------------------------------------------------

bool GlDevice::CreateTarget(int width, int height, Target& out) {
    // The colour part is a texture so that later passes can sample it; depth is a renderbuffer,
    // used only for testing. `out` must not still own a target, as its handles are overwritten
    // without being freed.
    Api& gl = *m_gl;
    out.width = width;
    out.height = height;
    out.colour = CreateTexture({width, height, false, true, false, false}, nullptr);
    gl.GenRenderbuffers(1, &out.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, out.depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.GenFramebuffers(1, &out.framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.colour, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, out.depth);
    // Drivers may refuse a combination of attachments, and a zero width or height is refused as
    // well. On failure everything made here is released and `out` is reset, so the caller has
    // nothing to delete.
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is bound on return, not the one bound before the call.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete)
        DeleteTarget(out);
    return complete;
}

// Handles of 0 are skipped and the struct is reset, so a partly made or already deleted target is
// accepted. If the target was bound, GL falls back to the default framebuffer.
void GlDevice::DeleteTarget(Target& t) {
    Api& gl = *m_gl;
    if (t.framebuffer)
        gl.DeleteFramebuffers(1, &t.framebuffer);
    if (t.depth)
        gl.DeleteRenderbuffers(1, &t.depth);
    DeleteTexture(t.colour);
    t = {};
}

// Binds for both drawing and reading; 0 is the default framebuffer. The viewport does not follow,
// so it must be set to suit the new target's size.
void GlDevice::BindFramebuffer(unsigned framebuffer) {
    m_gl->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Copies colour only, stretching the whole target over the rectangle from (0, 0) to (width,
// height). An enabled scissor clips the copy.
void GlDevice::Blit(const Target& from, unsigned framebuffer, int width, int height) {
    Api& gl = *m_gl;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Nearest pixels: a filtered stretch cost llvmpipe more than drawing the scene at full size.
    gl.BlitFramebuffer(0, 0, from.width, from.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Reading and drawing both move to the destination, so a ReadPixels that follows sees the
    // copied image rather than the source.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Reads the bound framebuffer and waits until the drawing before it is done. Rows come bottom
// first, so an image format that starts at the top needs them flipped.
void GlDevice::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    // The cast makes the whole product size_t, so large images do not overflow int; 3x2 pixels
    // need 24 bytes.
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    m_gl->ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// ---- state --------------------------------------------------------------------------------------

void GlDevice::Viewport(int x, int y, int width, int height) {
    m_gl->Viewport(x, y, width, height);
}

// A null colour leaves the colour buffer as it is. An enabled scissor limits the clear to its
// rectangle, so it must be off to clear the whole target.
void GlDevice::Clear(const Color* colour, bool depth) {
    GLbitfield mask = 0;
    if (colour) {
        m_gl->ClearColor(colour->r, colour->g, colour->b, colour->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Clearing obeys the depth mask: after SetDepth(test, false) the depth buffer would keep
        // its old values. Depth writes stay on afterwards, until the next SetDepth.
        m_gl->DepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask)
        m_gl->Clear(mask);
}

// The rectangle is in pixels from the bottom left and is ignored when `enabled` is false.
void GlDevice::SetScissor(bool enabled, int x, int y, int width, int height) {
    if (enabled) {
        m_gl->Enable(GL_SCISSOR_TEST);
        m_gl->Scissor(x, y, width, height);
    } else {
        m_gl->Disable(GL_SCISSOR_TEST);
    }
}

// GL writes no depth while the test is off, so `write` has an effect only together with `test`.
void GlDevice::SetDepth(bool test, bool write) {
    if (test)
        m_gl->Enable(GL_DEPTH_TEST);
    else
        m_gl->Disable(GL_DEPTH_TEST);
    m_gl->DepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetBlend(BlendMode mode) {
    if (mode == BlendMode::Off) {
        m_gl->Disable(GL_BLEND);
        return;
    }
    m_gl->Enable(GL_BLEND);
    // Alpha mixes by source alpha: 0.8 at alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5. Target alpha
    // has its own factors so that coverage builds up: 0.25 over 0.5 gives 0.25 + 0.375 = 0.625.
    // Any other mode adds light, here 0.2 + 0.4 = 0.6, and leaves target alpha unchanged.
    if (mode == BlendMode::Alpha)
        m_gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        m_gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// Only switches the test; which side is dropped was fixed in Create.
void GlDevice::SetCulling(bool enabled) {
    if (enabled)
        m_gl->Enable(GL_CULL_FACE);
    else
        m_gl->Disable(GL_CULL_FACE);
}

// Blocks until the GPU has completed all earlier commands, so calling it during a frame stalls the
// CPU.
void GlDevice::Finish() {
    m_gl->Finish();
}

// Makes sure queued commands are submitted but, unlike Finish, does not wait for them to complete.
void GlDevice::Flush() {
    m_gl->Flush();
}

} // namespace bg
