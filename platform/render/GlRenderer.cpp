#include "platform/render/GlRenderer.hpp"

#include "platform/render/Gl.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Environment.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Textures.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform {

namespace {

/// llvmpipe rasterizes the draws it has collected only when they are flushed, so the draws of a pass are flushed
/// every so many (and the opaque ones at their end): its threads start on those while the rest are submitted. A
/// 1280 x 720 driving frame 5-10 % sooner; a hardware driver only sends its commands earlier.
constexpr int kFlushEveryDraws = 40;

// ---- Shaders (GLSL kept within what GLSL ES 3.00 allows; the version line is prepended) ----------------------

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iR0;  // rows of the affine model matrix
layout(location = 4) in vec4 iR1;
layout(location = 5) in vec4 iR2;
uniform mat4 uViewProj;
// World position with u, normal with v: two varyings instead of three keep the per-triangle setup small.
out vec4 vWorldU;
out vec4 vNormalV;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iR0, p), dot(iR1, p), dot(iR2, p));
    // The normal matrix is the inverse transpose of the 3x3 part [a b c]: its columns are b×c, c×a, a×b over
    // the determinant; only the determinant's sign matters (mirrored objects), the length is normalised later.
    vec3 a = vec3(iR0.x, iR1.x, iR2.x), b = vec3(iR0.y, iR1.y, iR2.y), c = vec3(iR0.z, iR1.z, iR2.z);
    vec3 bc = cross(b, c);
    vec3 n = mat3(bc, cross(c, a), cross(a, b)) * aNormal;
    if (dot(a, bc) < 0.0) n = -n;
    vWorldU = vec4(w, aUv.x);
    vNormalV = vec4(n, aUv.y);
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kMeshFs = R"(
in vec4 vWorldU;
in vec4 vNormalV;
out vec4 fragColor;
uniform mat4 uShadowVP;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform vec2 uSpecular;       // highlight power exp2(9 smoothness + 1), scale (power + 8) / 25 * smoothness
uniform float uMetallic;
uniform int uUnlit;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;            // start (m), 1 / (end - start), on (0 or 1)
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowBias;   // one texel's width in the world, in depth units
// SHADOWS (0 or 1: one hardware-compared, bilinearly filtered tap) and SPECULAR (0 or 1) are defined per quality
// level: one program each, so that the rasterizer never pays for a branch it does not take. More taps cost
// llvmpipe 3-4 ms each in a 1280 x 720 frame; quality 2 softens its edges with a finer map instead.

float sunShadow(vec3 world, float ndl) {
#if SHADOWS == 0
    return 1.0;
#else
    // The sun's view is orthographic: no division by w.
    vec3 p = (uShadowVP * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= uShadowBias * (0.5 + 1.5 * (1.0 - ndl));
    return texture(uShadowMap, p);
#endif
}

void main() {
    vec3 vWorld = vWorldU.xyz;
    vec2 vUv = vec2(vWorldU.w, vNormalV.w);
    // The way to the camera and its length from one square root, for the lighting and the fog.
    vec3 toCam = uCamPos - vWorld;
    float dist2 = max(dot(toCam, toCam), 1e-12);
    float invDist = inversesqrt(dist2);
    float d = dist2 * invDist;
    vec4 base = uColor;
    if (uHasTexture == 1) base *= texture(uTexture, vUv);
    vec3 col;
    if (uUnlit == 1) {
        col = base.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormalV.xyz);
        if (!gl_FrontFacing) n = -n;
        vec3 v = toCam * invDist;
        float ndl = max(dot(n, uToSun), 0.0);
        float sh = ndl > 0.0 ? sunShadow(vWorld, ndl) : 1.0;
        vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        vec3 diffuse = base.rgb * (1.0 - uMetallic * 0.85);
        col = diffuse * (amb + uSunColor * ndl * sh);
#if SPECULAR == 1
        {
            // What depends on the material alone comes in uniforms: llvmpipe would work it out for every pixel.
            vec3 specCol = mix(vec3(0.04), base.rgb, uMetallic);
            vec3 h = normalize(uToSun + v);
            float highlight = pow(max(dot(n, h), 0.0), uSpecular.x) * uSpecular.y;
            float ndv = dot(n, v);
            float m = 1.0 - max(ndv, 0.0);
            float m2 = m * m;
            float fres = m2 * m2 * m;
            float reflectedY = 2.0 * ndv * n.y - v.y;  // reflect(-v, n).y
            vec3 envCol = mix(uAmbGround, uAmbSky * 1.35, clamp(reflectedY * 0.5 + 0.5, 0.0, 1.0));
            col += uSunColor * specCol * (highlight * ndl * sh);
            col += envCol * mix(specCol, vec3(1.0), fres) * (uSmoothness * 0.6);
        }
#endif
        col += uEmission;
    }
    float f = clamp((d - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(col, uFogColor, f), base.a);
}
)";

const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iR0;
layout(location = 4) in vec4 iR1;
layout(location = 5) in vec4 iR2;
uniform mat4 uViewProj;
void main() {
    vec4 p = vec4(aPos, 1.0);
    gl_Position = uViewProj * vec4(dot(iR0, p), dot(iR1, p), dot(iR2, p), 1.0);
}
)";

const char* kShadowFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
// The far plane's points share one clip w, so the way from the camera to them is affine across the screen:
// worked out at the three corners and interpolated, instead of inverting the view at every pixel.
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCamPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec3 vDir;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
void main() {
    vec3 dir = normalize(vDir);
    float t = dir.y;
    vec3 col = t > 0.0 ? mix(uHorizon, uTop, pow(clamp(t, 0.0, 1.0), 0.55))
                       : mix(uHorizon, uGround, clamp(-t * 6.0, 0.0, 1.0));
    // The sun's disc and glow, s^900 and s^40, by squaring: llvmpipe's pow is a logarithm and an exponential.
    float s = max(dot(dir, uToSun), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    float s40 = s32 * s8, s900 = s512 * s256 * s128 * s4;
    col += uSunColor * (s900 * 4.0 + s40 * 0.18) * step(-0.02, t);
    fragColor = vec4(col, 1.0);
}
)";

// Edge smoothing of the finished picture (quality 2, in place of multisampling, which cost llvmpipe as much as
// the rest of the frame): where the luma of the diagonal neighbours spans more than a contrast threshold, the
// pixel becomes the mean of two bilinear samples along the edge (the luma gradient turned by 90 degrees), up to
// 1.3 px each way. Flat areas keep their pixel. Exact texel reads for the neighbours, as filtering costs llvmpipe
// more than the arithmetic.
/// One triangle over the whole target (vertices 0-2), for the passes over a finished picture.
const char* kScreenTriangleVs = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

/// The finished picture copied pixel for pixel into the window. A draw of our own instead of glBlitFramebuffer:
/// llvmpipe blits between the two formats with shaders of its own that its disk cache does not keep, and
/// compiling them took 45-70 ms of every start.
const char* kPresentFs = R"(
out vec4 fragColor;
uniform sampler2D uScreen;
void main() { fragColor = texelFetch(uScreen, ivec2(gl_FragCoord.xy), 0); }
)";

const char* kSmoothFs = R"(
out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the picture, in texture coordinates
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 px = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec4 m = texelFetch(uScene, px, 0);
    float lNW = luma(texelFetch(uScene, clamp(px + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lNE = luma(texelFetch(uScene, clamp(px + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lSW = luma(texelFetch(uScene, clamp(px + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lSE = luma(texelFetch(uScene, clamp(px + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lM = luma(m.rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 along = 0.5 * (texture(uScene, uv - dir / 6.0).rgb + texture(uScene, uv + dir / 6.0).rgb);
    fragColor = vec4(lMax - lMin < max(1.0 / 24.0, lMax * 0.125) ? m.rgb : along, m.a);
}
)";

const char* kTextVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

const char* kTextFs = R"(
in vec2 vUv;
in vec3 vWorld;
out vec4 fragColor;
uniform sampler2D uAtlas;
uniform vec4 uColor;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
void main() {
    float a = texture(uAtlas, vUv).r * uColor.a;
    if (a < 0.02) discard;
    float d = distance(uCamPos, vWorld);
    float f = clamp((d - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(uColor.rgb, uFogColor, f), a);
}
)";

// ---- Small GL helpers -------------------------------------------------------------------------------------------

GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const std::string& header, const char* vs, const char* fs, std::string& error,
            const std::string& defines = {}) {
    GLuint v = compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, header + defines + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

glm::mat4 toGlm(const Mat4& m) {
    glm::mat4 g;
    std::memcpy(glm::value_ptr(g), &m.m[0][0], sizeof(float) * 16);
    return g;
}

glm::vec3 toGlm(const Vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

/// Per-instance data: the rows of the affine model matrix (the shader derives the normal matrix from it).
struct Instance {
    float rows[12];
};
constexpr GLsizei kInstanceStride = sizeof(Instance);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::shared_ptr<const MeshData> data;  ///< Kept so that the key (its address) cannot be reused.
    std::uint64_t lastFrame = 0;
};

struct GpuTexture {
    GLuint id = 0;  ///< 0 when the name could not be made (logged once).
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool colorIsTexture = false;

    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorIsTexture && color) glDeleteTextures(1, &color);
        else if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = Target{};
    }
    /// (Re)makes the framebuffer at this size; colour RGBA8 (a texture when `texture`), depth 24 when `withDepth`.
    bool ensure(int w, int h, bool texture, bool withDepth) {
        if (fbo && width == w && height == h && colorIsTexture == texture) return true;
        release();
        width = w, height = h, colorIsTexture = texture;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (texture) {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

/// One thing to draw this pass.
struct Item {
    const Material* material;
    GpuMesh* mesh;
    bool transparent;
    bool doubleSided;
    float viewDepth;  ///< Distance along the camera's view, m (transparent items draw farthest first).
    Instance inst;
    /// The material's, then the mesh's first appearance in scene order: groups alike items for instancing, and
    /// settles ties the same way on every run (pointer order would follow the heap).
    std::uint64_t group = 0;
    float groupDepth = 0;  ///< Opaque: the nearest viewDepth of the item's group, m (groups draw nearest first).
};

/// Frustum planes (a·x + b·y + c·z + d ≥ 0 inside) from a view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool sphere(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

struct TextMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    std::uint64_t lastFrame = 0;
};

GlRenderer* g_windowRenderer = nullptr;
void (*g_windowMakeCurrent)(void*) = nullptr;
void* g_windowContext = nullptr;

}  // namespace

struct GlRenderer::Impl {
    GraphicsSettings settings;
    std::string assetsDir;
    std::uint64_t frame = 0;

    struct MeshUniforms {
        GLint viewProj, shadowVP, color, emission, smoothness, specular, metallic, unlit, hasTexture, texture, toSun,
            sunColor, ambSky, ambGround, camPos, fogColor, fog, shadowMap, shadowBias;
    };
    /// The mesh program of each quality level, built the first time that level draws (0 until then).
    struct MeshVariant {
        GLuint program = 0;
        MeshUniforms mu{};
        bool failed = false;
    };
    MeshVariant meshVariants[3];
    std::string shaderHeader;
    GLuint meshProgram = 0, shadowProgram = 0, skyProgram = 0, textProgram = 0;
    GLuint presentProgram = 0;  ///< Copies the picture into the window (0: it could not be built; blits instead).
    GLuint smoothProgram = 0;   ///< Edge smoothing, built at the first frame of quality 2.
    bool smoothFailed = false;
    GLint smoothTexel = -1, smoothScene = -1;
    MeshUniforms mu{};  ///< Of meshProgram, the variant in use.
    GLint shadowViewProj = -1;
    struct {
        GLint invViewProj, camPos, top, horizon, ground, toSun, sunColor;
    } su{};
    struct {
        GLint viewProj, model, atlas, color, camPos, fogColor, fog;
    } tu{};
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;

    std::unordered_map<const MeshData*, GpuMesh> meshes;
    std::map<std::string, GpuTexture> textures;
    std::unordered_map<const RenderTexture*, Target> renderTargets;
    /// `screen` is the finished picture; at quality 2 the cameras draw into `screenScene`, a texture that
    /// endScene smooths into `screen`.
    Target screenScene, screen, shadow;
    GLuint shadowDepth = 0;
    int shadowSize = 0;
    int width = 0, height = 0;
    bool sceneOpen = false;
    bool gles = false;  ///< OpenGL ES 3.0 context: ES names of the few calls that differ

    FontAtlas font;
    bool fontTried = false;  ///< prepareFont() ran (fontReady: and read the atlas).
    bool fontReady = false;
    std::vector<std::vector<std::uint8_t>> fontLevels;  ///< The atlas's mip levels until they are uploaded.
    GLuint fontTexture = 0;
    std::unordered_map<std::string, TextMesh> texts;

    FrameStats stats;
    std::vector<Item> items;
    std::unordered_map<const void*, std::uint32_t> materialRanks, meshRanks;  ///< Scratch of gather().
    std::unordered_map<std::uint64_t, float> groupDepths;                     ///< Scratch of gather().
    std::vector<Instance> instanceScratch;

    bool smoothEdges() const { return settings.qualityLevel >= 2; }
    bool shadows() const { return settings.qualityLevel >= 1; }
    int qualityIndex() const { return std::clamp(settings.qualityLevel, 0, 2); }

    /// Makes the current quality's mesh program the one in use (building it at its first use). False when it
    /// cannot be built: the compiler's message goes to `error` when given, and to the log once.
    bool useMeshVariant(std::string* error = nullptr) {
        MeshVariant& v = meshVariants[qualityIndex()];
        if (!v.program && !v.failed) {
            const int q = qualityIndex();
            const std::string defines = "#define SHADOWS " + std::to_string(q >= 1 ? 1 : 0) + "\n#define SPECULAR " +
                                        std::to_string(q >= 1 ? 1 : 0) + "\n";
            std::string err;
            v.program = link(shaderHeader, kMeshVs, kMeshFs, err, defines);
            if (!v.program) {
                v.failed = true;
                logLine("render", "mesh shader of quality " + std::to_string(q) + ": " + err);
                if (error) *error = err;
                return false;
            }
            auto u = [&](const char* n) { return glGetUniformLocation(v.program, n); };
            v.mu = {u("uViewProj"), u("uShadowVP"), u("uColor"),     u("uEmission"),   u("uSmoothness"),
                    u("uSpecular"), u("uMetallic"), u("uUnlit"),     u("uHasTexture"), u("uTexture"),
                    u("uToSun"),    u("uSunColor"), u("uAmbSky"),    u("uAmbGround"),  u("uCamPos"),
                    u("uFogColor"), u("uFog"),      u("uShadowMap"), u("uShadowBias")};
        }
        if (!v.program) return false;
        meshProgram = v.program;
        mu = v.mu;
        return true;
    }

    GpuMesh* gpuMesh(const std::shared_ptr<const MeshData>& data) {
        if (!data || data->indices.empty()) return nullptr;
        auto [it, fresh] = meshes.try_emplace(data.get());
        GpuMesh& g = it->second;
        g.lastFrame = frame;
        if (!fresh) return &g;
        g.data = data;
        const MeshData& m = *data;
        std::vector<float> interleaved;
        interleaved.reserve(m.vertexCount() * 8);
        for (std::size_t i = 0; i < m.vertexCount(); ++i) {
            interleaved.insert(interleaved.end(),
                               {m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2], m.normals[i * 3],
                                m.normals[i * 3 + 1], m.normals[i * 3 + 2], m.uvs[i * 2], m.uvs[i * 2 + 1]});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        for (GLuint a = 3; a <= 5; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(m.indices.size());
        return &g;
    }

    /// Mip levels 1 to the last (1 x 1) of a picture, each made from the one before (see halfSizeLevel).
    static std::vector<std::vector<std::uint8_t>> mipLevels(const std::uint8_t* pixels, int width, int height,
                                                            int channels) {
        std::vector<std::vector<std::uint8_t>> levels;
        for (const std::uint8_t* from = pixels; width > 1 || height > 1; from = levels.back().data()) {
            levels.push_back(halfSizeLevel(from, width, height, channels));
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
        }
        return levels;
    }

    /// Uploads a picture and its mip levels (from mipLevels) into the bound texture.
    static void uploadLevels(GLint internalFormat, GLenum format, int width, int height, const std::uint8_t* pixels,
                             const std::vector<std::vector<std::uint8_t>>& levels) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        for (std::size_t l = 0; l < levels.size(); ++l) {
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(l + 1), internalFormat, width, height, 0, format,
                         GL_UNSIGNED_BYTE, levels[l].data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }

    static void uploadWithMipmaps(GLint internalFormat, GLenum format, int channels, int width, int height,
                                  const std::uint8_t* pixels) {
        uploadLevels(internalFormat, format, width, height, pixels, mipLevels(pixels, width, height, channels));
    }

    GLuint texture(const std::string& name) {
        if (name.empty()) return 0;
        auto it = textures.find(name);
        if (it != textures.end()) return it->second.id;
        GpuTexture& t = textures[name];
        Image img;
        if (std::string tried; !loadNamedImage(name, assetsDir, img, tried)) {
            logLine("render", "texture \"" + name + "\": not a generated texture and no readable file " + tried +
                                  "; drawn without it");
            return 0;
        }
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        uploadWithMipmaps(GL_RGBA8, GL_RGBA, 4, img.width, img.height, img.rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return t.id;
    }

    /// The glyph atlas of the 3D texts and its mip levels, read once (false, said in the log, when it cannot be).
    bool prepareFont() {
        if (fontTried) return fontReady;
        fontTried = true;
        const FontFace face = gameFont(false);
        if (face.empty()) {
            logLine("render",
                    "no usable DejaVu Sans font found (install fonts-dejavu-core or set DRIFTGARAGE_FONT); "
                    "3D texts are not drawn");
            return false;
        }
        if (std::string err = font.load(face); !err.empty()) {
            logLine("render", "3D text font: " + err);
            return false;
        }
        fontLevels = mipLevels(font.pixels().data(), font.width(), font.height(), 1);
        fontReady = true;
        return true;
    }

    bool ensureFont() {
        if (fontTexture) return true;
        if (!prepareFont()) return false;
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        uploadLevels(GL_R8, GL_RED, font.width(), font.height(), font.pixels().data(), fontLevels);
        fontLevels = {};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return true;
    }

    /// Triangles of a 3D text in its object's frame, shared by every text with the same content.
    TextMesh* textMesh(const Text3D& t) {
        const std::string key =
            t.align + '\x1f' + std::to_string(t.characterSize) + '\x1f' + std::to_string(t.maxWidth) + '\x1f' + t.text;
        auto [it, fresh] = texts.try_emplace(key);
        TextMesh& m = it->second;
        m.lastFrame = frame;
        if (!fresh) return m.count ? &m : nullptr;
        const std::vector<FontAtlas::Quad> quads = font.layout(t.text, t.align);
        std::vector<float> v;
        v.reserve(quads.size() * 6 * 5);
        float s = t.characterSize;
        if (t.maxWidth > 0.0f && !quads.empty()) {
            float left = quads.front().x0, right = quads.front().x1;
            for (const auto& q : quads) left = std::min(left, q.x0), right = std::max(right, q.x1);
            if ((right - left) * s > t.maxWidth) s = t.maxWidth / (right - left);
        }
        // The reader stands on the +z side looking along −z, so the reader's right is the object's −x.
        auto put = [&](float x, float y, float u, float w) { v.insert(v.end(), {-x * s, y * s, 0.0f, u, w}); };
        for (const auto& q : quads) {
            put(q.x0, q.y0, q.u0, q.v0);
            put(q.x1, q.y1, q.u1, q.v1);
            put(q.x1, q.y0, q.u1, q.v0);
            put(q.x0, q.y0, q.u0, q.v0);
            put(q.x0, q.y1, q.u0, q.v1);
            put(q.x1, q.y1, q.u1, q.v1);
        }
        m.count = static_cast<GLsizei>(v.size() / 5);
        if (!m.count) return nullptr;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
        glBindVertexArray(0);
        return &m;
    }

    void ensureShadowMap(int size) {
        if (shadowSize == size && shadow.fbo) return;
        if (shadow.fbo) glDeleteFramebuffers(1, &shadow.fbo);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        shadow = Target{};
        shadowSize = size;
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadow.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        // Depth only: a colour-less framebuffer needs its draw buffer off (GLSL ES 3 writes go nowhere).
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadow.width = shadow.height = size;
    }

    void uploadInstances(const std::vector<Instance>& list) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto bytes = static_cast<GLsizeiptr>(list.size() * sizeof(Instance));
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan the old storage so that the driver need not wait for the previous draws.
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.data());
    }

    /// Points the instance attributes of the bound VAO at `first` instances into the instance buffer.
    void bindInstances(std::size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t base = first * sizeof(Instance);
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + c * 16));
    }

    Target* targetFor(RenderTexture* rt) {
        if (!rt) return smoothEdges() && screenScene.fbo ? &screenScene : &screen;
        Target& t = renderTargets[rt];
        const int w = std::clamp(rt->width, 1, 8192), h = std::clamp(rt->height, 1, 8192);
        if (!t.ensure(w, h, true, true)) {
            logLine("render", "a render texture of " + std::to_string(w) + "x" + std::to_string(h) +
                                  " px cannot be drawn into (framebuffer incomplete)");
            return nullptr;
        }
        return &t;
    }

    void ensureScreen() {
        screen.ensure(width, height, true, true);  // a texture: the present pass reads it
        if (smoothEdges() && screenScene.ensure(width, height, true, true)) {
            glBindTexture(GL_TEXTURE_2D, screenScene.color);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            screenScene.release();
        }
    }

    /// What every pass of one camera's drawing reads: its viewport, matrices, environment and shadow reach.
    struct CameraView {
        const Environment* env = nullptr;
        int x = 0, y = 0, width = 1, height = 1;    ///< Viewport in the target, px.
        float nearClip = 0.1f, fieldOfView = 1.0f;  ///< m, radians (vertical).
        glm::mat4 viewProj{1.0f};
        glm::vec3 camPos{0.0f}, camFwd{0.0f, 0.0f, 1.0f}, toSun{0.0f, 1.0f, 0.0f}, sunColor{1.0f};
        glm::vec3 fog{0.0f};  ///< start (m), 1 / (end - start), on (0 or 1), as the mesh shader takes it.
        bool shadows = false;
        float shadowRange = 0.0f;
        glm::vec3 shadowCentre{0.0f};
    };
    /// The sun's view of this frame's shadow map.
    struct ShadowPass {
        glm::mat4 viewProj{1.0f};
        float bias = 0.0f;  ///< One texel's width in the world, in depth units.
    };

    /// One camera: gather, shadow pass, clear, opaque meshes, sky, transparent meshes, 3D texts.
    void drawCamera(Scene& scene, Camera& cam);
    CameraView cameraView(Scene& scene, const Camera& cam, const Target& target) const;
    /// Fills `items` (visible meshes, sorted for drawing) and the shadow casters.
    void gather(Scene& scene, const CameraView& v, std::vector<Instance>& casters, std::vector<GpuMesh*>& casterMeshes);
    ShadowPass drawShadows(const CameraView& v, const std::vector<Instance>& casters,
                           const std::vector<GpuMesh*>& casterMeshes);
    void drawSky(const CameraView& v);
    void uploadInstancesOfItems();
    /// Draws items [begin, end) with the mesh program in use.
    void drawMeshes(const CameraView& v, const ShadowPass& sp, std::size_t begin, std::size_t end);
    void drawTexts(const CameraView& v, const std::vector<Text3D*>& texts3d);

    /// `screenScene` into `screen` through the edge-smoothing pass (a plain copy if its program cannot be built).
    void smoothScreen() {
        if (!smoothProgram && !smoothFailed) {
            std::string err;
            smoothProgram = link(shaderHeader, kScreenTriangleVs, kSmoothFs, err);
            if (smoothProgram) {
                smoothTexel = glGetUniformLocation(smoothProgram, "uTexel");
                smoothScene = glGetUniformLocation(smoothProgram, "uScene");
            } else {
                smoothFailed = true;
                logLine("render", "edge smoothing shader: " + err + "; quality 2 draws without it");
            }
        }
        if (!smoothProgram) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, screenScene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen.fbo);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            return;
        }
        glUseProgram(smoothProgram);
        glUniform2f(smoothTexel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
        glUniform1i(smoothScene, 0);
        drawOverPicture(screen.fbo, screenScene.color);
    }

    /// One screen triangle of the program in use over framebuffer `fbo`, reading `picture` on unit 0: no depth,
    /// blending, culling or scissor; depth test and writes are back on after it.
    void drawOverPicture(GLuint fbo, GLuint picture) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }
};

GlRenderer::GlRenderer() : m_impl(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    Impl& d = *m_impl;
    for (auto& [k, m] : d.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : d.textures)
        if (t.id) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : d.texts) {
        if (t.vao) glDeleteVertexArrays(1, &t.vao);
        if (t.vbo) glDeleteBuffers(1, &t.vbo);
    }
    for (auto& [k, t] : d.renderTargets) t.release();
    d.screen.release();
    d.screenScene.release();
    if (d.shadow.fbo) glDeleteFramebuffers(1, &d.shadow.fbo);
    if (d.shadowDepth) glDeleteTextures(1, &d.shadowDepth);
    if (d.fontTexture) glDeleteTextures(1, &d.fontTexture);
    if (d.instanceBuffer) glDeleteBuffers(1, &d.instanceBuffer);
    if (d.emptyVao) glDeleteVertexArrays(1, &d.emptyVao);
    for (GLuint p : {d.shadowProgram, d.skyProgram, d.textProgram, d.presentProgram, d.smoothProgram})
        if (p) glDeleteProgram(p);
    for (const Impl::MeshVariant& v : d.meshVariants)
        if (v.program) glDeleteProgram(v.program);
    if (g_windowRenderer == this) setWindowRenderer(nullptr, nullptr, nullptr);
}

void GlRenderer::prepare() {
    // Not the generated textures: their threads' start competed with the driver's loading for the process's
    // memory map and slowed both (26 ms to start them then); init() starts them.
    (void)m_impl->prepareFont();
}

std::string GlRenderer::init(bool glesShaders) {
    Impl& d = *m_impl;
    d.gles = glesShaders;
    const std::string header =
        glesShaders ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    std::string err;
    prefetchGeneratedTextures();  // made on worker threads while the shaders compile
    d.shaderHeader = header;
    // Only the quality in use is built now; the others when the game first switches to them.
    if (!d.useMeshVariant(&err)) return "mesh " + err;
    d.shadowProgram = link(header, kShadowVs, kShadowFs, err);
    if (!d.shadowProgram) return "shadow " + err;
    d.skyProgram = link(header, kSkyVs, kSkyFs, err);
    if (!d.skyProgram) return "sky " + err;
    d.textProgram = link(header, kTextVs, kTextFs, err);
    if (!d.textProgram) return "text " + err;
    if (d.presentProgram = link(header, kScreenTriangleVs, kPresentFs, err); !d.presentProgram)
        logLine("render", "present shader: " + err + "; the picture is blitted into the window instead");
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    d.shadowViewProj = u(d.shadowProgram, "uViewProj");
    GLuint p = d.skyProgram;
    d.su = {u(p, "uInvViewProj"), u(p, "uCamPos"), u(p, "uTop"),     u(p, "uHorizon"),
            u(p, "uGround"),      u(p, "uToSun"),  u(p, "uSunColor")};
    p = d.textProgram;
    d.tu = {u(p, "uViewProj"), u(p, "uModel"),    u(p, "uAtlas"), u(p, "uColor"),
            u(p, "uCamPos"),   u(p, "uFogColor"), u(p, "uFog")};
    glGenVertexArrays(1, &d.emptyVao);
    glGenBuffers(1, &d.instanceBuffer);
    return {};
}

void GlRenderer::setSettings(const GraphicsSettings& s) { m_impl->settings = s; }
void GlRenderer::setAssetsDir(const std::string& dir) { m_impl->assetsDir = dir; }
int GlRenderer::screenWidth() const { return m_impl->width; }
int GlRenderer::screenHeight() const { return m_impl->height; }
FrameStats& GlRenderer::stats() { return m_impl->stats; }

void GlRenderer::beginFrame(int width, int height) {
    Impl& d = *m_impl;
    ++d.frame;
    d.stats = FrameStats{};
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.ensureScreen();
    for (Target* t : {&d.screen, &d.screenScene}) {
        if (!t->fbo) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, d.width, d.height);
        glClearColor(0, 0, 0, 1);
        if (d.gles) glClearDepthf(1.0f);
        else glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    d.sceneOpen = true;
}

namespace {

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

void GlRenderer::drawCameras(Scene& scene) {
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuMs();
    std::vector<Camera*> cams;
    for (Camera* c : scene.componentsOfType<Camera>())
        if (c->enabled && c->object().activeInHierarchy()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams) m_impl->drawCamera(scene, *c);
    m_impl->stats.submitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    m_impl->stats.submitThreadCpuMs += threadCpuMs() - cpu0;
}

void GlRenderer::drawCamera(Scene& scene, Camera& camera) {
    if (!m_impl->sceneOpen) beginFrame(m_impl->width ? m_impl->width : 1280, m_impl->height ? m_impl->height : 720);
    m_impl->drawCamera(scene, camera);
}

void GlRenderer::Impl::drawCamera(Scene& scene, Camera& cam) {
    const auto gatherStart = std::chrono::steady_clock::now();
    Target* target = targetFor(cam.targetTexture);
    if (!target) return;
    ++stats.cameras;
    const CameraView v = cameraView(scene, cam, *target);
    std::vector<Instance> casters;
    std::vector<GpuMesh*> casterMeshes;
    gather(scene, v, casters, casterMeshes);
    stats.gatherMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart).count();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes wind counter-clockwise in a right-handed view; the z flip mirrors them
    const ShadowPass shadowPass = drawShadows(v, casters, casterMeshes);

    // The camera's own target, viewport and clear.
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const std::string& flags = cam.clearFlags;
    if (flags == "color") {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (flags != "nothing") {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const bool sky = flags != "color" && flags != "depth" && flags != "nothing";

    // Opaque meshes, then the sky where they left the far plane (only the uncovered pixels are shaded; the same
    // picture as a sky drawn first, since opaque draws do not blend), then transparent ones back to front.
    const auto firstTransparent = static_cast<std::size_t>(
        std::find_if(items.begin(), items.end(), [](const Item& it) { return it.transparent; }) - items.begin());
    if (useMeshVariant()) {
        uploadInstancesOfItems();
        drawMeshes(v, shadowPass, 0, firstTransparent);
        glFlush();  // see kFlushEveryDraws
        if (sky) drawSky(v);
        drawMeshes(v, shadowPass, firstTransparent, items.size());
    } else if (sky) {
        drawSky(v);
    }
    drawTexts(v, scene.components<Text3D>());
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

GlRenderer::Impl::CameraView GlRenderer::Impl::cameraView(Scene& scene, const Camera& cam, const Target& target) const {
    CameraView v;
    // Environment: the first on an active object, else the defaults.
    static const Environment kDefaults;
    v.env = &kDefaults;
    for (Environment* e : scene.components<Environment>())
        if (e->object().activeInHierarchy()) {
            v.env = e;
            break;
        }
    // Camera matrices. Our frame has +z forward; GL's eye space looks down −z, hence the flip.
    v.x = static_cast<int>(std::lround(clamp01(cam.viewportX) * static_cast<float>(target.width)));
    v.y = static_cast<int>(std::lround(clamp01(cam.viewportY) * static_cast<float>(target.height)));
    v.width = std::max(1, static_cast<int>(std::lround(clamp01(cam.viewportWidth) * static_cast<float>(target.width))));
    v.height =
        std::max(1, static_cast<int>(std::lround(clamp01(cam.viewportHeight) * static_cast<float>(target.height))));
    // Drawing reads draw poses only: interpolated objects between their physics states (see Transform).
    const Transform& ct = cam.transform();
    const Vec3 camPosition = ct.drawPosition();
    const Quat camRotation = ct.drawRotation();
    const glm::mat4 camWorld = toGlm(Mat4::trs(camPosition, camRotation, Vec3::one()));
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camWorld);
    v.nearClip = std::max(cam.nearClip, 0.001f);
    const float farClip = std::max(cam.farClip, v.nearClip + 0.01f);
    v.fieldOfView = glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f));
    const glm::mat4 proj = glm::perspective(v.fieldOfView, static_cast<float>(v.width) / static_cast<float>(v.height),
                                            v.nearClip, farClip);
    v.viewProj = proj * view;
    v.camPos = toGlm(camPosition);
    v.camFwd = toGlm(camRotation * Vec3::forward());

    const Environment& env = *v.env;
    v.toSun = -glm::normalize(toGlm(env.sunDirection()));
    v.sunColor = rgb(env.sunColor) * env.sunIntensity;
    const bool fogOn = env.fog && env.fogEnd > env.fogStart;
    v.fog = glm::vec3(env.fogStart, fogOn ? 1.0f / (env.fogEnd - env.fogStart) : 0.0f, fogOn ? 1.0f : 0.0f);
    v.shadows = shadows();
    v.shadowRange = env.shadowDistance * (settings.qualityLevel >= 2 ? 1.5f : 1.0f);
    v.shadowCentre = v.camPos + v.camFwd * (v.shadowRange * 0.5f);
    return v;
}

void GlRenderer::Impl::gather(Scene& scene, const CameraView& v, std::vector<Instance>& casters,
                              std::vector<GpuMesh*>& casterMeshes) {
    items.clear();
    const Frustum frustum(v.viewProj);
    // Level of detail of round meshes: the coarsest whose polygon strays at most half a pixel (of the screen,
    // or of the shadow map) from the true circle. A polygon of n sides on a circle of r px strays
    // r (1 − cos(π / n)) px, so n ≥ π / acos(1 − 0.5 / r).
    const float pixelsPerMetreAt1m = static_cast<float>(v.height) / (2.0f * std::tan(v.fieldOfView * 0.5f));
    const float shadowPixelsPerMetre =
        static_cast<float>(settings.qualityLevel >= 2 ? 2048 : 1024) / (2.0f * std::max(v.shadowRange, 0.01f));
    auto pickLod = [this](Mesh& mesh, int levels, float radiusPx) {
        int level = levels - 1;
        if (radiusPx > 0.5f) {
            const float need = 3.14159265f / std::acos(1.0f - 0.5f / radiusPx);
            while (level > 0 && static_cast<float>(mesh.lod(level)->roundSegments) < need) --level;
        }
        return gpuMesh(mesh.lod(level));
    };
    // The scene's own list (no walk of the tree): drawing adds no component, so a reference does.
    for (Renderer* r : scene.components<Renderer>()) {
        if (!r->enabled || !r->object().activeInHierarchy()) continue;
        Mesh* mesh = r->object().getComponent<Mesh>();
        if (!mesh) continue;
        const std::shared_ptr<const MeshData>& data = mesh->data();
        GpuMesh* g = gpuMesh(data);
        if (!g) continue;
        const Transform& t = r->transform();
        const Mat4 m = t.drawLocalToWorld();
        const glm::mat4 model = toGlm(m);
        const glm::vec3 centre = glm::vec3(model * glm::vec4(toGlm(data->boundsCentre()), 1.0f));
        const float maxScale = std::max(
            {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const float radius = data->boundingRadius() * maxScale;
        const bool visible = frustum.sphere(centre, radius);
        const bool casts =
            v.shadows && r->castShadows && glm::distance(centre, v.shadowCentre) < v.shadowRange + radius;
        if (!visible && !casts) continue;
        GpuMesh* shown = g;
        GpuMesh* caster = g;
        if (const int levels = mesh->lodCount(); levels > 1) {
            const float roundR = data->roundRadius * maxScale;
            const float dist = std::max(glm::distance(centre, v.camPos) - radius, v.nearClip);
            if (visible) shown = pickLod(*mesh, levels, roundR * pixelsPerMetreAt1m / dist);
            if (casts) caster = pickLod(*mesh, levels, roundR * shadowPixelsPerMetre);
            if (!shown || !caster) continue;
        }
        Instance inst;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) inst.rows[row * 4 + col] = model[col][row];
        const Material* mat = r->shownMaterial();
        if (casts && !(mat && mat->unlit)) {
            casters.push_back(inst);
            casterMeshes.push_back(caster);
        }
        if (visible) {
            const bool transparent = mat && mat->color.a < 0.999f;
            const auto rank = [](auto& ranks, const void* key) {
                return ranks.try_emplace(key, static_cast<std::uint32_t>(ranks.size())).first->second;
            };
            const std::uint64_t group =
                static_cast<std::uint64_t>(rank(materialRanks, mat)) << 32 | rank(meshRanks, shown);
            items.push_back(
                Item{mat, shown, transparent, data->doubleSided, glm::dot(centre - v.camPos, v.camFwd), inst, group});
        }
    }
    materialRanks.clear();
    meshRanks.clear();
    // Opaque groups go nearest first (by their nearest item), and so do the items within a group: llvmpipe tests
    // depth before it shades, so what a nearer draw hides costs no shading (a third of a driving frame's).
    for (const Item& it : items)
        if (!it.transparent) {
            auto [pos, fresh] = groupDepths.try_emplace(it.group, it.viewDepth);
            if (!fresh) pos->second = std::min(pos->second, it.viewDepth);
        }
    for (Item& it : items)
        if (!it.transparent) it.groupDepth = groupDepths[it.group];
    groupDepths.clear();
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) return a.viewDepth > b.viewDepth;
        if (a.groupDepth != b.groupDepth) return a.groupDepth < b.groupDepth;
        if (a.group != b.group) return a.group < b.group;
        return a.viewDepth < b.viewDepth;
    });
}

GlRenderer::Impl::ShadowPass GlRenderer::Impl::drawShadows(const CameraView& v, const std::vector<Instance>& casters,
                                                           const std::vector<GpuMesh*>& casterMeshes) {
    // An orthographic view from the sun over a box about the camera, snapped to whole texels so that the shadow
    // edges do not crawl as the camera moves.
    ShadowPass out;
    if (!v.shadows) return out;
    const float shadowRange = v.shadowRange;
    const int size = settings.qualityLevel >= 2 ? 2048 : 1024;
    ensureShadowMap(size);
    const glm::vec3 dir = glm::normalize(toGlm(v.env->sunDirection()));
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(glm::vec3(0), dir, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(v.shadowCentre, 1.0f));
    const float texel = 2.0f * shadowRange / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float depthRange = shadowRange * 1.5f;  // each way from the centre, m
    out.bias = texel / (2.0f * depthRange);
    const glm::mat4 lightProj = glm::ortho(c.x - shadowRange, c.x + shadowRange, c.y - shadowRange, c.y + shadowRange,
                                           -c.z - depthRange, -c.z + depthRange);
    out.viewProj = lightProj * lightView;
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The sun's view is not mirrored: with GL_CW as front, culling "back" keeps the faces turned away from
    // the sun, whose depth lies beyond the lit surfaces and so needs little bias against acne.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(out.viewProj));
    // Group the casters by mesh for instanced draws.
    std::vector<std::size_t> order(casters.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return casterMeshes[a] < casterMeshes[b]; });
    instanceScratch.clear();
    for (std::size_t i : order) instanceScratch.push_back(casters[i]);
    uploadInstances(instanceScratch);
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        GpuMesh* g = casterMeshes[order[i]];
        while (j < order.size() && casterMeshes[order[j]] == g) ++j;
        glBindVertexArray(g->vao);
        bindInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++stats.drawCalls;
        stats.triangles += g->indexCount / 3 * static_cast<int>(j - i);
        i = j;
    }
    return out;
}

void GlRenderer::Impl::drawSky(const CameraView& v) {
    // A full-screen triangle at the far plane: under the depth test (LEQUAL) it shades only what nothing covers.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    const glm::mat4 inv = glm::inverse(v.viewProj);
    glUniformMatrix4fv(su.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(su.camPos, 1, glm::value_ptr(v.camPos));
    glUniform3fv(su.top, 1, glm::value_ptr(rgb(v.env->skyTop)));
    glUniform3fv(su.horizon, 1, glm::value_ptr(rgb(v.env->skyHorizon)));
    glUniform3fv(su.ground, 1, glm::value_ptr(rgb(v.env->skyGround)));
    glUniform3fv(su.toSun, 1, glm::value_ptr(v.toSun));
    glUniform3fv(su.sunColor, 1, glm::value_ptr(v.sunColor));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::uploadInstancesOfItems() {
    instanceScratch.clear();
    for (const Item& it : items) instanceScratch.push_back(it.inst);
    uploadInstances(instanceScratch);
}

void GlRenderer::Impl::drawMeshes(const CameraView& v, const ShadowPass& sp, std::size_t begin, std::size_t end) {
    // Groups of one material and mesh as instanced draws (opaque items come sorted so); transparent ones one by
    // one, blended, without depth writes. Expects the items' instances uploaded.
    if (begin >= end) return;
    const Environment& env = *v.env;
    int draws = 0;
    glUseProgram(meshProgram);
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniformMatrix4fv(mu.shadowVP, 1, GL_FALSE, glm::value_ptr(sp.viewProj));
    glUniform3fv(mu.toSun, 1, glm::value_ptr(v.toSun));
    glUniform3fv(mu.sunColor, 1, glm::value_ptr(v.sunColor));
    glUniform3fv(mu.ambSky, 1, glm::value_ptr(rgb(env.ambientSky)));
    glUniform3fv(mu.ambGround, 1, glm::value_ptr(rgb(env.ambientGround)));
    glUniform3fv(mu.camPos, 1, glm::value_ptr(v.camPos));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(rgb(env.fogColor)));
    glUniform3fv(mu.fog, 1, glm::value_ptr(v.fog));
    glUniform1f(mu.shadowBias, sp.bias);
    glUniform1i(mu.texture, 0);
    glUniform1i(mu.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, v.shadows ? shadowDepth : 0);
    glActiveTexture(GL_TEXTURE0);

    static const Material kFallback("Default");
    const Material* boundMat = nullptr;
    bool first = true;
    int cullState = -1;
    bool blending = false;
    for (std::size_t i = begin; i < end;) {
        std::size_t j = i + 1;
        if (!items[i].transparent)
            while (j < end && !items[j].transparent && items[j].material == items[i].material &&
                   items[j].mesh == items[i].mesh && items[j].doubleSided == items[i].doubleSided)
                ++j;
        const Item& it = items[i];
        if (it.transparent && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        if (first || it.material != boundMat) {
            const Material& m = it.material ? *it.material : kFallback;
            glUniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3f(mu.emission, m.emission.r, m.emission.g, m.emission.b);
            const float smooth = clamp01(m.smoothness), power = std::exp2(smooth * 9.0f + 1.0f);
            glUniform1f(mu.smoothness, smooth);
            glUniform2f(mu.specular, power, (power + 8.0f) / 25.0f * smooth);
            glUniform1f(mu.metallic, clamp01(m.metallic));
            glUniform1i(mu.unlit, m.unlit ? 1 : 0);
            const GLuint tex = texture(m.texture);
            glUniform1i(mu.hasTexture, tex ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, tex);
            boundMat = it.material;
            first = false;
        }
        const int wantCull = it.doubleSided ? 0 : 1;
        if (wantCull != cullState) {
            if (wantCull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            cullState = wantCull;
        }
        glBindVertexArray(it.mesh->vao);
        bindInstances(i);
        glDrawElementsInstanced(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats.drawCalls;
        if (++draws % kFlushEveryDraws == 0) glFlush();
        stats.triangles += it.mesh->indexCount / 3 * static_cast<int>(j - i);
        i = j;
    }
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderer::Impl::drawTexts(const CameraView& v, const std::vector<Text3D*>& texts3d) {
    // Alpha-blended glyph quads in each text's object frame.
    if (texts3d.empty() || !ensureFont()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);  // plates are drawn on surfaces: keep the glyphs in front
    glUseProgram(textProgram);
    glUniformMatrix4fv(tu.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(tu.camPos, 1, glm::value_ptr(v.camPos));
    glUniform3fv(tu.fogColor, 1, glm::value_ptr(rgb(v.env->fogColor)));
    glUniform3fv(tu.fog, 1, glm::value_ptr(v.fog));
    glUniform1i(tu.atlas, 0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    for (Text3D* t : texts3d) {
        if (t->text.empty() || !t->object().activeInHierarchy()) continue;
        TextMesh* m = textMesh(*t);
        if (!m) continue;
        const glm::mat4 model = toGlm(t->transform().drawLocalToWorld());
        glUniformMatrix4fv(tu.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(tu.color, t->color.r, t->color.g, t->color.b, t->color.a);
        glBindVertexArray(m->vao);
        glDrawArrays(GL_TRIANGLES, 0, m->count);
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::endScene() {
    Impl& d = *m_impl;
    if (d.screenScene.fbo && d.smoothEdges()) d.smoothScreen();
    bindScreen();
    d.sceneOpen = false;
    // Drop GPU copies that no frame has used for a while (meshes of unloaded scenes, old plate texts).
    if (d.frame % 600 == 0) {
        for (auto it = d.meshes.begin(); it != d.meshes.end();) {
            if (d.frame - it->second.lastFrame > 600) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = d.meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = d.texts.begin(); it != d.texts.end();) {
            if (d.frame - it->second.lastFrame > 600) {
                if (it->second.vao) glDeleteVertexArrays(1, &it->second.vao);
                if (it->second.vbo) glDeleteBuffers(1, &it->second.vbo);
                it = d.texts.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void GlRenderer::bindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->screen.fbo);
    glViewport(0, 0, m_impl->width, m_impl->height);
}

void GlRenderer::blitScreenTo(unsigned fbo) {
    Impl& d = *m_impl;
    if (!d.presentProgram || !d.screen.colorIsTexture) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.screen.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, d.width, d.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return;
    }
    glUseProgram(d.presentProgram);
    d.drawOverPicture(fbo, d.screen.color);
}

bool GlRenderer::read(RenderTexture* rt, int x, int y, int w, int h, Image& out, std::string& error) {
    Impl& d = *m_impl;
    const Target* t = nullptr;
    if (rt) {
        auto it = d.renderTargets.find(rt);
        if (it == d.renderTargets.end() || !it->second.fbo) {
            error = "nothing has been drawn into this render texture yet";
            return false;
        }
        t = &it->second;
    } else {
        if (!d.screen.fbo) {
            error = "nothing has been drawn on the screen yet";
            return false;
        }
        t = &d.screen;
    }
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > t->width || y + h > t->height) {
        error = "read rectangle " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                std::to_string(h) + " is outside the " + std::to_string(t->width) + "x" + std::to_string(t->height) +
                " picture";
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * 4);
    // GL rows run from the bottom: rectangle rows counted from the top start at height - y - h.
    glReadPixels(x, t->height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.width = w;
    out.height = h;
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int r = 0; r < h; ++r)
        std::memcpy(&out.rgba[static_cast<std::size_t>(r) * row], &raw[static_cast<std::size_t>(h - 1 - r) * row], row);
    // Pictures are opaque; blending may have left partial alpha in the frame.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

void GlRenderer::sceneUnloading() {
    for (auto& [k, t] : m_impl->renderTargets) t.release();
    m_impl->renderTargets.clear();
}

void GlRenderer::forget(const RenderTexture* texture) {
    auto it = m_impl->renderTargets.find(texture);
    if (it == m_impl->renderTargets.end()) return;
    it->second.release();
    m_impl->renderTargets.erase(it);
}

// ---- The renderer used by screenshots and Camera::render ---------------------------------------------------------

namespace {

struct Offscreen {
    OffscreenContext context;
    GlRenderer renderer;
    bool ok = false;
    std::string error;
};

std::unique_ptr<Offscreen>& offscreenSlot() {
    static std::unique_ptr<Offscreen> instance;
    return instance;
}

Offscreen* offscreen(std::string& error) {
    std::unique_ptr<Offscreen>& instance = offscreenSlot();
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto o = std::make_unique<Offscreen>();
        o->error = o->context.create();
        if (o->error.empty()) o->error = o->renderer.init(false);
        o->ok = o->error.empty();
        instance = std::move(o);
    }
    if (!instance->ok) {
        error = instance->error;
        return nullptr;
    }
    instance->context.makeCurrent();
    return instance.get();
}

}  // namespace

void setWindowRenderer(GlRenderer* renderer, void (*makeCurrent)(void*), void* context) {
    g_windowRenderer = renderer;
    g_windowMakeCurrent = makeCurrent;
    g_windowContext = context;
}

GlRenderer* activeRenderer(std::string& error) {
    if (g_windowRenderer) {
        if (g_windowMakeCurrent) g_windowMakeCurrent(g_windowContext);
        return g_windowRenderer;
    }
    Offscreen* o = offscreen(error);
    if (!o) {
        error = "no GL driver for off-screen drawing: " + error;
        return nullptr;
    }
    if (const Engine* e = Engine::current()) o->renderer.setSettings(e->graphics());
    return &o->renderer;
}

void forgetRenderTexture(const RenderTexture* texture) {
    if (g_windowRenderer) {
        if (g_windowMakeCurrent) g_windowMakeCurrent(g_windowContext);
        g_windowRenderer->forget(texture);
    }
    if (auto& o = offscreenSlot(); o && o->ok) {
        o->context.makeCurrent();
        o->renderer.forget(texture);
    }
}

}  // namespace platform
