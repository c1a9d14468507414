/*
 * Holds the renderer's GLSL programs as text and assembles the vertex and fragment source for a
 * requested program. GetShaderSource picks the version line for the dialect, then puts any
 * #defines and a shared body after it, so one lit body serves four variants and one UI body three.
 * Nothing is compiled or stored here. Attribute locations, uniform names and the meaning of packed
 * components are a contract with the code that fills the buffers and sets the uniforms, so they
 * have to change together.
 */
#include "platform/render/ShaderSources.h"

#include <algorithm>

namespace bg {
namespace {

// Bodies are written in the common subset of GLSL 3.30 and GLSL ES 3.00.

// Faces are flat, so sun, ambient, highlight and fog are worked out per vertex (the same as per
// pixel on a flat face, and far cheaper on software rasterisers): the plain variant's fragments
// only take the interpolated colour. Textures and spot lights (whose pools of light cross faces)
// are per pixel, in variants chosen per batch, since software rasterisers run both sides of a
// branch. The light loop has a bound fixed per variant (LIGHT_COUNT): a bound read from a uniform
// made the loop cost a software rasteriser more than the rest of the pixel together.
constexpr const char* kLitVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_flags;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
uniform mat4 u_viewProjection;
uniform vec4 u_color;
uniform vec4 u_uvTransform; // xy scale, zw offset
uniform float u_unlit;
uniform float u_gloss;
uniform vec3 u_cameraPosition;
uniform vec3 u_sunDirection; // towards the sun
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec4 u_fogColor;     // a: 0 without fog
uniform vec2 u_fogRange;     // start, 1 / (end - start)
out vec4 v_color;            // lit colour and alpha; fogged here unless fragments still change it
#if defined(TEXTURED) || defined(SPOT_LIGHTS)
out float v_fog;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef SPOT_LIGHTS
out vec3 v_world;
flat out vec3 v_normal; // one per face: faces are flat
out vec3 v_albedo;
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    vec3 albedo = mix(a_color.rgb, a_color.rgb * u_color.rgb, a_flags.x);
    vec3 toEye = u_cameraPosition - world.xyz;
    float dist = length(toEye);
    // Soft light: hemispheric ambient plus a wrapped sun term and a small highlight.
    vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    light += u_sunColor * max((dot(n, u_sunDirection) + 0.15) / 1.15, 0.0);
    float h = max(dot(n, normalize(u_sunDirection + toEye / max(dist, 1e-4))), 0.0);
    float h4 = h * h * h * h;
    float h16 = h4 * h4 * h4 * h4;
    vec3 specular = u_sunColor * (h16 * h16 * h16 * max(u_gloss, a_flags.z));
    vec3 lit = mix(albedo * light + specular, albedo, max(a_flags.y, u_unlit));
    float fog = clamp((dist - u_fogRange.x) * u_fogRange.y, 0.0, 1.0) * u_fogColor.a;
#if defined(TEXTURED) || defined(SPOT_LIGHTS)
    v_color = vec4(lit, a_color.a * u_color.a);
    v_fog = fog;
#else
    v_color = vec4(mix(lit, u_fogColor.rgb, fog), a_color.a * u_color.a);
#endif
#ifdef TEXTURED
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
#endif
#ifdef SPOT_LIGHTS
    v_world = world.xyz;
    v_normal = n;
    v_albedo = albedo;
#endif
    gl_Position = u_viewProjection * world;
}
)";

// Without defines this copies the finished vertex colour. Otherwise sun and ambient arrive in
// v_color, and texture, lights and finally fog are applied here, so fog also hides the lamps'
// light. The product lengthSquared * inverseLength is the distance: at 5 from a light of range 10,
// fade is 0.5 and enters squared as 0.25. For point lights the -2 keeps the cone difference at 1
// or more, so t is 1 if the colour's w is at least 1. The 0.8 and 0.2 let light wrap onto faces
// turned slightly away. A slot with zero colour adds nothing.
constexpr const char* kLitFragment = R"(
precision highp float;
in vec4 v_color;
#if defined(TEXTURED) || defined(SPOT_LIGHTS)
in float v_fog;
uniform vec4 u_fogColor;
#endif
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_mainTexture;
#endif
#ifdef SPOT_LIGHTS
in vec3 v_world;
flat in vec3 v_normal;
in vec3 v_albedo;
uniform vec4 u_lightPosition[LIGHT_COUNT];  // xyz, w: 1 / range
uniform vec4 u_lightDirection[LIGHT_COUNT]; // xyz, w: cos of the outer cone (-2 for point lights)
uniform vec4 u_lightColor[LIGHT_COUNT];     // rgb * intensity, w: 1 / (cos of the inner cone - outer)
#endif
out vec4 o_color;
void main() {
#if !defined(TEXTURED) && !defined(SPOT_LIGHTS)
    o_color = v_color;
#else
    vec3 colour = v_color.rgb;
    float alpha = v_color.a;
#ifdef TEXTURED
    vec4 tex = texture(u_mainTexture, v_uv);
    colour *= tex.rgb;
    alpha *= tex.a;
#endif
#ifdef SPOT_LIGHTS
    // Reciprocals come from the uniforms and one inverse square root per light: divisions cost a
    // software rasteriser several times a multiplication.
    vec3 extra = vec3(0.0);
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 d = u_lightPosition[i].xyz - v_world;
        float lengthSquared = dot(d, d);
        float inverseLength = inversesqrt(max(lengthSquared, 1e-8));
        vec3 l = d * inverseLength;
        float fade = clamp(1.0 - lengthSquared * inverseLength * u_lightPosition[i].w, 0.0, 1.0);
        float t = clamp((dot(-l, u_lightDirection[i].xyz) - u_lightDirection[i].w) * u_lightColor[i].w, 0.0, 1.0);
        float cone = t * t * (3.0 - 2.0 * t);
        extra += u_lightColor[i].rgb * (fade * fade * cone * max(dot(v_normal, l) * 0.8 + 0.2, 0.0));
    }
    colour += v_albedo * extra;
#endif
    o_color = vec4(mix(colour, u_fogColor.rgb, v_fog), alpha);
#endif
}
)";

// The sky covers the viewport from `u_bottom` (NDC) up: the renderer leaves out what lies below
// the horizon, where the clear colour (the horizon's) shows.
constexpr const char* kSkyVertex = R"(
precision highp float;
uniform mat4 u_inverseViewProjection;
uniform float u_bottom;
out vec3 v_direction;
void main() {
    int corner = gl_VertexID % 6;
    vec2 p = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : u_bottom);
    vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = u_inverseViewProjection * vec4(p, -1.0, 1.0);
    v_direction = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The interpolated direction is not unit length, hence the normalize. The square root makes the
// horizon colour give way quickly: at up = 0.25 the sky is already halfway to the zenith. The
// sun's disc fades between cosines 0.9986 and 0.9995, about 3 and 1.8 degrees from its centre,
// with a wide glow from the 16th power. Adding 0.08 keeps the cloud plane finite at the horizon,
// and the smoothstep on `up` fades out the stretched clouds there and removes them below it.
// Exposure comes last, so it scales clouds and sun too.
constexpr const char* kSkyFragment = R"(
precision highp float;
in vec3 v_direction;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform sampler2D u_clouds;
uniform float u_cloudAmount;
uniform vec2 u_rotation; // cos, sin of "_Rotation"
uniform float u_exposure;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_direction);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(u_horizon, u_zenith, sqrt(up));
    float s = max(dot(d, u_sunDirection), 0.0);
    float s4 = s * s * s * s;
    float s16 = s4 * s4 * s4 * s4;
    sky += u_sunColor * (smoothstep(0.9986, 0.9995, s) * 1.5 + s16 * 0.2);
    // Clouds on a flat layer overhead, turned about the vertical axis.
    vec2 plane = d.xz / (up + 0.08);
    vec2 turned = vec2(u_rotation.x * plane.x - u_rotation.y * plane.y, u_rotation.y * plane.x + u_rotation.x * plane.y);
    vec4 cloud = texture(u_clouds, turned * 0.18);
    float a = cloud.a * u_cloudAmount * smoothstep(0.0, 0.25, up);
    sky = mix(sky, cloud.rgb * mix(u_horizon, vec3(1.0), 0.6), a);
    o_color = vec4(sky * u_exposure, 1.0);
}
)";

constexpr const char* kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_positionSize;
layout(location = 2) in vec4 a_velocityStretch;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
uniform vec3 u_cameraPosition;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 centre = a_positionSize.xyz;
    float size = a_positionSize.w;
    vec3 right = u_cameraRight;
    vec3 up = u_cameraUp;
    float stretch = a_velocityStretch.w;
    vec3 velocity = a_velocityStretch.xyz;
    float speed = length(velocity);
    if (stretch > 0.0 && speed > 1e-3) {
        // A streak along the motion, facing the camera.
        up = velocity / speed;
        vec3 toEye = normalize(u_cameraPosition - centre);
        vec3 side = cross(up, toEye);
        right = length(side) > 1e-3 ? normalize(side) : u_cameraRight;
        up *= 1.0 + speed * stretch / max(size, 1e-3);
    }
    vec3 world = centre + (right * a_corner.x + up * a_corner.y) * size * 0.5;
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Shapes the quad through alpha alone. At u_round 1 it is a disc fading linearly from the centre
// to radius 1; the clamp keeps the corners, where r is about 1.41, from going negative. At u_round
// 0 it is a streak, full at the centre, zero at the long sides and half strength at the middle of
// each end.
constexpr const char* kParticleFragment = R"(
precision highp float;
in vec2 v_corner;
in vec4 v_color;
uniform float u_round;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float streak = 1.0 - abs(v_corner.x);
    float shape = mix(streak * (1.0 - abs(v_corner.y) * 0.5), clamp(1.0 - r, 0.0, 1.0), u_round);
    o_color = vec4(v_color.rgb, v_color.a * shape);
}
)";

// Positions are pixels from the bottom-left corner, y up, mapped to -1 to 1: on a 1280 x 720
// screen (320, 540) becomes (-0.5, 0.5).
constexpr const char* kUiVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain colour, images and distance-field text are separate variants: software rasterisers run
// both sides of a branch.
constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
#ifndef PLAIN_COLOUR
uniform sampler2D u_texture;
#endif
out vec4 o_color;
void main() {
#if defined(PLAIN_COLOUR)
    o_color = v_color;
#elif defined(DISTANCE_FIELD)
    float d = texture(u_texture, v_uv).r;
    float w = max(fwidth(d) * 0.75, 1e-3);
    o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
#else
    o_color = v_color * texture(u_texture, v_uv);
#endif
}
)";

// The scene drawn at a lower resolution, stretched over the whole framebuffer with the nearest
// pixel each. Drawn as a quad rather than blitted: llvmpipe made the blit wait for the scene's
// drawing to finish, a draw waits for nothing.
constexpr const char* kStretchVertex = R"(
precision highp float;
void main() {
    int corner = gl_VertexID % 6;
    vec2 p = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord lies at pixel centres, and the conversion to ivec2 cuts off the fraction. At scale
// 0.5, framebuffer pixels 2 and 3 give 1.25 and 1.75, so both read source pixel 1, and the last of
// 1920 reads 959, the last of 960. texelFetch ignores the texture's filter, so pixels stay sharp.
// The coordinates count from the framebuffer's corner, not the viewport's, so the viewport has to
// start at 0, 0.
constexpr const char* kStretchFragment = R"(
precision highp float;
uniform sampler2D u_source;
uniform vec2 u_scale; // source pixels per framebuffer pixel
out vec4 o_color;
void main() {
    o_color = texelFetch(u_source, ivec2(gl_FragCoord.xy * u_scale), 0);
}
)";

// Both stages of a variant see the same defines, right after the #version line.
ShaderSource Variant(const std::string& version, const std::string& defines, const char* vertex,
                     const char* fragment) {
    // GLSL allows nothing but white space and comments ahead of #version, so the defines cannot go
    // first. The stages must agree on them because they decide which `out` variables the vertex
    // stage declares and which `in` variables the fragment stage expects.
    return {version + defines + vertex, version + defines + fragment};
}

} // namespace

// Returns the vertex source first, the fragment source second. `spotLights` matters to the two
// spot-light programs and is ignored by the rest.
ShaderSource GetShaderSource(ShaderProgram program, ShaderDialect dialect, int spotLights) {
    // The bodies set a float precision because ES fragment shaders have no default one; desktop
    // GLSL accepts the statement without effect.
    const std::string version = dialect == ShaderDialect::Es30 ? "#version 300 es\n" : "#version 330 core\n";
    // The clamp keeps the array size legal, since GLSL has no zero-length arrays: 0 becomes 1, and
    // anything above kMaxSpotLights becomes that limit. Callers that size their uniform arrays by
    // the count must expect the clamped value.
    const std::string lights = "#define SPOT_LIGHTS 1\n#define LIGHT_COUNT " +
                               std::to_string(std::clamp(spotLights, 1, kMaxSpotLights)) + "\n";
    switch (program) {
    // With neither define set, fog is already mixed in by the vertex stage and the fragment stage
    // samples nothing.
    case ShaderProgram::Lit:
        return {version + kLitVertex, version + kLitFragment};
    case ShaderProgram::LitTextured:
        return Variant(version, "#define TEXTURED 1\n", kLitVertex, kLitFragment);
    case ShaderProgram::LitSpotLights:
        return Variant(version, lights, kLitVertex, kLitFragment);
    // Both defines together: the texture colours the sun and ambient part before the lamps' light
    // is added.
    case ShaderProgram::LitTexturedSpotLights:
        return Variant(version, "#define TEXTURED 1\n" + lights, kLitVertex, kLitFragment);
    // Like Stretch below, this takes no vertex attributes: the corners come from gl_VertexID, so
    // it is drawn as six vertices, two triangles.
    case ShaderProgram::Sky:
        return {version + kSkyVertex, version + kSkyFragment};
    case ShaderProgram::Particles:
        return {version + kParticleVertex, version + kParticleFragment};
    // The image variant is the one without a define: it multiplies the vertex colour by the
    // texture, alpha included.
    case ShaderProgram::Ui:
        return {version + kUiVertex, version + kUiFragment};
    // The glyph edge lies at distance value 0.5, softened by the value's change per pixel so that
    // it stays about 1.5 pixels wide at any text size. A change of 0.1 per pixel gives w = 0.075,
    // so alpha rises between 0.425 and 0.575.
    case ShaderProgram::UiText:
        return Variant(version, "#define DISTANCE_FIELD 1\n", kUiVertex, kUiFragment);
    // Declares no sampler, so panels of plain colour need no texture bound.
    case ShaderProgram::UiColor:
        return Variant(version, "#define PLAIN_COLOUR 1\n", kUiVertex, kUiFragment);
    case ShaderProgram::Stretch:
        return {version + kStretchVertex, version + kStretchFragment};
    }
    // Reached for a value outside the enumerators above; both sources are then empty.
    return {};
}

} // namespace bg
