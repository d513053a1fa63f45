#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/DrawBatches.h"
#include "platform/render/DrawList.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/Frustum.h"
#include "platform/render/Gl.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "platform/render/ShadowBox.h"
#include "platform/render/Sky.h"
#include "platform/render/Sprite.h"
#include "platform/render/StaticBatch.h"

namespace {

// The 3D scene. Each instance brings its world matrix.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vUv = aUv;
  vColor = aColor;
#if SHADOW_KERNEL > 0
  // Looked up a little off the surface, along its normal: no acne on slopes or under a low sun.
  vShadow = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
#else
  vShadow = vec4(0.0);
#endif
  gl_Position = uViewProjection * world;
}
)";

// SHADOW_KERNEL is the shadow map taps per side, each filtered by the hardware; 0 leaves the
// shadow lookup out of the shader altogether.
constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform float uUnlit;     // 1: the colour as it is, no light
uniform float uAdditive;  // 1: added to what lies below, fading into the haze
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;
uniform float uDepthBias;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogStrength;
out vec4 fragColor;

#if SHADOW_KERNEL > 0
float Lit() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float depth = p.z - uDepthBias;
#if SHADOW_KERNEL == 1
  return texture(uShadowMap, vec3(p.xy, depth));
#else
  const float centre = float(SHADOW_KERNEL - 1) * 0.5;
  float lit = 0.0;
  for (int x = 0; x < SHADOW_KERNEL; ++x) {
    for (int y = 0; y < SHADOW_KERNEL; ++y) {
      vec2 offset = (vec2(float(x), float(y)) - centre) * uTexel;
      lit += texture(uShadowMap, vec3(p.xy + offset, depth));
    }
  }
  return lit / float(SHADOW_KERNEL * SHADOW_KERNEL);
#endif
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  vec4 base = vec4(mix(uColor.rgb, vColor.rgb, vColor.a), uColor.a) *
              texture(uTexture, vUv * uTiling);
  float diffuse = max(dot(n, uToLight), 0.0);
#if SHADOW_KERNEL > 0
  float shadow = diffuse > 0.0 && uUnlit < 0.5 ? Lit() : 1.0;
#else
  float shadow = 1.0;
#endif
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + uLightColor * diffuse * shadow);
  vec3 color = mix(lit, base.rgb, uUnlit);
  float fog = clamp((length(vWorld - uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  float haze = fog * fog * uFogStrength;
  vec4 solid = vec4(mix(color, uFogColor, haze), base.a);
  vec4 added = vec4(color * base.a * (1.0 - haze), 1.0);
  fragColor = mix(solid, added, uAdditive);
}
)";

// Uses the same attribute locations as the scene shader, so the same vertex arrays serve both
// passes.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// The shadow framebuffer has no colour buffer, so this colour goes nowhere; the depth written by
// the rasterizer is the result.
constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Debug shapes: flat colour, no light.
constexpr const char* kGizmoVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kGizmoFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Positions are pixels with y going up from the lower edge: x 320 on a 1280 wide screen becomes
// -0.5 in clip space.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Compiles one stage. A failure is logged and the shader name is still returned, so the link in
// Program then fails and is logged too.
GLuint Compile(GLenum kind, const std::string& defines, const char* body) {
  const GLuint shader = glCreateShader(kind);
  // The header must come first, as #version has to precede everything else; the defines must stand
  // before the body that tests them.
  const char* sources[] = {kShaderHeader, defines.c_str(), body};
  glShaderSource(shader, 3, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::array<char, 2048> message{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
    Log::Write(std::string("shader: ") + message.data());
  }
  return shader;
}

GLuint Program(const char* vertex, const char* fragment, const std::string& defines = {}) {
  const GLuint program = glCreateProgram();
  const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::array<char, 2048> message{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(message.size()), nullptr, message.data());
    Log::Write(std::string("shader program: ") + message.data());
  }
  return program;
}

// One mesh on the GPU. `count` is the number of indices, not of triangles.
struct MeshBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

// The scene shader for one shadow kernel, with its uniforms' locations.
struct SceneProgram {
  GLuint id = 0;
  // GL ignores writes to location -1. That matters for uniforms a variant does not use, such as
  // the shadow ones at kernel 0, which the compiler may drop.
  GLint viewProjection = -1, lightViewProjection = -1, normalOffset = -1, color = -1, tiling = -1,
        unlit = -1, additive = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1, texel = -1,
        depthBias = -1, eye = -1, fogColor = -1, fogRange = -1, fogStrength = -1;

  // The kernel becomes a constant of the shader: 3 compiles a variant with 3 x 3 = 9 taps. Each
  // kernel therefore needs a program of its own.
  explicit SceneProgram(int32_t kernel)
      : id(Program(kSceneVertex, kSceneFragment,
                   "#define SHADOW_KERNEL " + std::to_string(kernel) + "\n")) {
    const auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    viewProjection = at("uViewProjection");
    lightViewProjection = at("uLightViewProjection");
    normalOffset = at("uNormalOffset");
    color = at("uColor");
    tiling = at("uTiling");
    unlit = at("uUnlit");
    additive = at("uAdditive");
    toLight = at("uToLight");
    lightColor = at("uLightColor");
    sky = at("uSky");
    ground = at("uGround");
    texel = at("uTexel");
    depthBias = at("uDepthBias");
    eye = at("uEye");
    fogColor = at("uFogColor");
    fogRange = at("uFogRange");
    fogStrength = at("uFogStrength");
    // Texture units are program state and are set once: 0 for the material's texture, 1 for the
    // shadow map. The program has to be in use while they are set.
    glUseProgram(id);
    glUniform1i(at("uTexture"), 0);
    glUniform1i(at("uShadowMap"), 1);
    glUseProgram(0);
  }
};

constexpr int32_t kSoftwareShadowMap = 1024;  // texels per side at most on a CPU rasteriser

// Taps per side of the largest shadow kernel a level may ask for.
constexpr int32_t kMaxShadowKernel = 4;
// Keeps each level's kernel a valid index into the program array; 0 is left for drawing without
// shadows.
static_assert(std::all_of(QualitySettings::levels.begin(), QualitySettings::levels.end(),
                          [](const QualitySettings::Level& level) {
                            return level.shadowKernel >= 1 &&
                                   level.shadowKernel <= kMaxShadowKernel;
                          }));

// Texture sampling state by wrap (repeat for the scene, clamp for the UI) and filter, set once
// here instead of on every texture at every draw.
struct Samplers {
  // By index bits: 1 clamps, 2 is pixel-exact, 4 reads the mipmaps.
  std::array<GLuint, 8> names{};
  Samplers() {
    glGenSamplers(static_cast<GLsizei>(names.size()), names.data());
    for (size_t i = 0; i < names.size(); ++i) {
      const GLint wrap = i & 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
      const GLint filter = i & 2 ? GL_NEAREST : GL_LINEAR;
      glSamplerParameteri(names[i], GL_TEXTURE_WRAP_S, wrap);
      glSamplerParameteri(names[i], GL_TEXTURE_WRAP_T, wrap);
      // Only minification can read mipmaps. Index 6 thus blends mipmaps when the texture is shrunk
      // and stays pixel-exact when it is enlarged.
      glSamplerParameteri(names[i], GL_TEXTURE_MIN_FILTER,
                          i & 4 ? GL_LINEAR_MIPMAP_LINEAR : filter);
      glSamplerParameteri(names[i], GL_TEXTURE_MAG_FILTER, filter);
    }
  }
  ~Samplers() { glDeleteSamplers(static_cast<GLsizei>(names.size()), names.data()); }
  // The sum builds the index from the three bits: a repeating, pixel-exact texture with mipmaps
  // gives 0 + 2 + 4 = 6.
  GLuint For(const Texture& texture, bool clamp) const {
    return names[(clamp ? 1 : 0) + (texture.smooth ? 0 : 2) + (texture.mipmaps ? 4 : 0)];
  }
};

glm::vec3 Rgb(const Color& c, float scale = 1.0f) {
  return glm::vec3(c.r, c.g, c.b) * scale;
}

// The offscreen framebuffer of the 3D scene, with colour and depth renderbuffers.
struct SceneTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  // No request has -1 samples, so the first ResizeSceneTarget always allocates.
  int32_t width = 0, height = 0, samples = -1;
  GLint reportedSamples = 0;
};

// A multisampled picture resolves into the window only at its own size, so no level may both
// multisample the scene and scale it.
constexpr bool NoLevelScalesAMultisampledScene() {
  for (const QualitySettings::Level& level : QualitySettings::levels) {
    if (level.samples > 0 && level.renderScale != 1.0f) return false;
  }
  return true;
}
static_assert(NoLevelScalesAMultisampledScene());

// Rounds to the nearest pixel, 1080 at 0.75 giving 810, and keeps at least 1, since storage
// without area would leave the framebuffer incomplete.
int32_t Scaled(int32_t pixels, float scale) {
  return std::max(1, static_cast<int32_t>(std::lround(static_cast<float>(pixels) * scale)));
}

// `port` on a target `scale` times the window's size.
Camera::Viewport ScaledViewport(const Camera::Viewport& port, float scale) {
  const auto at = [scale](int32_t pixels) {
    return static_cast<int32_t>(std::lround(static_cast<float>(pixels) * scale));
  };
  const int32_t y = at(port.y);
  return {at(port.x), y, Scaled(port.width, scale), std::max(1, at(port.y + port.height) - y)};
}

// Mesa's and Chromium's CPU rasterisers: every sample and every pixel costs CPU time there, so
// multisampling is left to hardware.
bool SoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = name ? name : "";
  for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (renderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

// A window without a depth buffer (the web's canvas, which the browser would clear at its full
// pixel density every frame) has the scene drawn offscreen at every scale.
bool WindowHasDepth() {
  // Only the attachment's type may be asked of one that is missing (WebGL reports the rest as an
  // error).
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type == GL_NONE) return false;
  GLint bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
  return bits > 0;
}

// The window's colour format: a multisample resolve needs the same one on both sides.
GLenum WindowColorFormat() {
  // Asks the framebuffer bound at the moment, so the window's must be bound when this is called.
  GLint alphaBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, kWindowColorBuffer,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  return alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

struct GlRenderer::Impl {
  Engine& engine;
  std::array<std::unique_ptr<SceneProgram>, kMaxShadowKernel + 1> scenePrograms;  // by kernel
  GLuint depth = 0, ui = 0, gizmo = 0;
  GLint depthLightViewProjection = -1;
  Samplers samplers;
  GLuint instanceVbo = 0;
  size_t instanceCapacity = 0;         // matrices the instance buffer holds
  std::vector<glm::mat4> instances;    // this frame's: the shadow pass's, then the scene's
  std::array<DrawBatches, 4> batches;  // by DrawPass
  GLuint lineVao = 0, lineVbo = 0;
  std::array<MeshBuffers, static_cast<size_t>(MeshShape::Count)> meshes{};
  StaticBatch statics;
  bool mergeStatics = true;
  uint64_t mergedScene = ~uint64_t{0};  // the engine's sceneSwitches() when last merged
  std::vector<MeshRenderer*> loose;     // this frame's renderers that no merged mesh draws
  struct StaticBuffers {
    MeshBuffers buffers;
    uint64_t id = 0;  // the StaticMesh id uploaded
  };
  std::vector<StaticBuffers> staticBuffers;  // by StaticMesh slot
  GLuint shadowFbo = 0, shadowMap = 0;
  int32_t shadowSize = 0;
  // What the shadow map holds: drawn again only when the sun's box, the map or a caster changes.
  struct ShadowDraw {
    uint64_t merged;  // the merged mesh's id; 0: `shape`, instanced
    MeshShape shape;
    uint32_t count;
    bool operator==(const ShadowDraw&) const = default;
  };
  struct ShadowContents {
    glm::mat4 box{0.0f};
    int32_t size = 0;
    std::vector<ShadowDraw> draws;
    std::vector<glm::mat4> matrices;
  } shadowContents, shadowWanted;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  Sky skyDome;
  std::vector<MeshRenderer*> placed;  // this engine's renderers, placed for this frame
  SceneTarget target;
  GLenum targetFormat = GL_RGBA8;
  GLint maxSamples = 0, windowSamples = 0;
  bool software = false;
  bool windowDepth = true;
  float sceneScale = 0.0f;  // asked for by dynamic resolution; 0: the quality level's
  std::string sceneName;
  FrameSettings frame;

  explicit Impl(Engine& e) : engine(e) {
    ++CurrentGpuContext();
    FreedTextureNames().clear();  // names of an earlier context
    depth = Program(kDepthVertex, kDepthFragment);
    depthLightViewProjection = glGetUniformLocation(depth, "uLightViewProjection");
    glGenBuffers(1, &instanceVbo);
    ui = Program(kUiVertex, kUiFragment);
    gizmo = Program(kGizmoVertex, kGizmoFragment);
    skyDome.Create(Program(Sky::kVertex, Sky::kFragment));
    MakeLineBuffers();
    for (size_t i = 0; i < meshes.size(); ++i)
      Upload(MeshData::Of(static_cast<MeshShape>(i)), meshes[i], instanceVbo);
    MakeUiBuffers();
    glGenFramebuffers(1, &shadowFbo);
    glGenTextures(1, &shadowMap);
    ResizeShadowMap(1);
    glGenFramebuffers(1, &target.fbo);
    glGenRenderbuffers(1, &target.color);
    glGenRenderbuffers(1, &target.depth);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    software = SoftwareRenderer();
    if (software) maxSamples = 0;
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    targetFormat = WindowColorFormat();
    windowDepth = WindowHasDepth();
    sceneName = engine.activeSceneName();
  }

  // Needs the GL context still current, also for the sampler objects, which go after this body
  // when their member is destroyed.
  ~Impl() {
    for (MeshBuffers& m : meshes) Delete(m);
    for (StaticBuffers& s : staticBuffers) Delete(s.buffers);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &uiIbo);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &lineVbo);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteRenderbuffers(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    glDeleteFramebuffers(1, &target.fbo);
    glDeleteBuffers(1, &instanceVbo);
    for (auto& program : scenePrograms) {
      if (program) glDeleteProgram(program->id);
    }
    glDeleteProgram(depth);
    glDeleteProgram(ui);
    glDeleteProgram(gizmo);
    skyDome.Destroy();
  }

  static void Delete(MeshBuffers& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // Back to zero names, which GL ignores on deletion, so deleting the same entry twice does no
    // harm.
    m = {};
  }

  // Fills an empty MeshBuffers; names already in it would be lost, so a caller replacing a mesh
  // deletes the old one first. The vertex array records the whole layout, and a draw then only has
  // to move the instance offset.
  static void Upload(const MeshData& data, MeshBuffers& m, GLuint instances) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The index buffer binding belongs to the bound vertex array, so it is made after that is
    // bound and not undone before it is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MeshData::Vertex);
    Attribute(0, 3, GL_FLOAT, GL_FALSE, stride, offsetof(MeshData::Vertex, position));
    Attribute(1, 3, GL_FLOAT, GL_FALSE, stride, offsetof(MeshData::Vertex, normal));
    Attribute(2, 2, GL_FLOAT, GL_FALSE, stride, offsetof(MeshData::Vertex, uv));
    Attribute(3, 4, GL_FLOAT, GL_FALSE, stride, offsetof(MeshData::Vertex, color));
    // An attribute pointer keeps the array buffer bound when it is set. From here on that must be
    // the instance buffer, not the vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(kModelAttribute + column);
      // Divisor 1 advances the matrix once per instance instead of once per vertex.
      glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    PointInstances(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(0);
  }

  static constexpr GLuint kModelAttribute = 4;  // a mat4: locations 4 to 7

  // The bound mesh's instances start at matrix `first` of the instance buffer (OpenGL ES 3.0
  // has no base instance, so the attribute moves instead).
  static void PointInstances(size_t first) {
    // A matrix takes four attributes of 16 bytes. For matrix 3, column 2 starts at (3 * 4 + 2) *
    // 16 = 224 bytes. The mesh's vertex array and the instance buffer must both be bound.
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(
          kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
          reinterpret_cast<const void*>((first * 4 + column) * sizeof(glm::vec4)));
    }
  }

  // This frame's matrices into the instance buffer, which only ever grows.
  void UploadInstances() {
    instances.clear();
    // Passes are laid end to end in the order of DrawPass; FirstInstanceOf counts on exactly this
    // order.
    for (const DrawBatches& pass : batches) {
      instances.insert(instances.end(), pass.matrices().begin(), pass.matrices().end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    if (instances.size() > instanceCapacity) {
      // At least doubles, so a slowly growing scene seldom reallocates: with room for 100, a need
      // of 120 gives 200 and a need of 300 gives 300. The buffer keeps its name, so the vertex
      // arrays that refer to it stay valid.
      instanceCapacity = std::max(instances.size(), instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(glm::mat4)),
                   nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty()) {
      glBufferSubData(GL_ARRAY_BUFFER, 0,
                      static_cast<GLsizeiptr>(instances.size() * sizeof(glm::mat4)),
                      instances.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
  }

  static void Attribute(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                        size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized, stride,
                          reinterpret_cast<const void*>(offset));
  }

  void MakeUiBuffers() {
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    constexpr GLsizei stride = sizeof(DrawList::Vertex);
    Attribute(0, 2, GL_FLOAT, GL_FALSE, stride, offsetof(DrawList::Vertex, position));
    Attribute(1, 2, GL_FLOAT, GL_FALSE, stride, offsetof(DrawList::Vertex, uv));
    // Colours are four bytes, normalized so that 0 to 255 reaches the shader as 0 to 1.
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offsetof(DrawList::Vertex, rgba));
    glBindVertexArray(0);
  }

  void ResizeShadowMap(int32_t size) {
    // An unchanged size keeps the texture and its contents, which lets a still scene reuse its
    // map.
    if (size == shadowSize) return;
    shadowSize = size;
    shadowContents.size = 0;  // the new texture holds nothing yet
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what sampler2DShadow requires: a lookup returns how much of the tap is
    // lit, 1 where the tested depth is not beyond the stored one. Linear filtering then blends the
    // comparison results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;  // depth only: no colour buffer to complete
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Write("the shadow map cannot be drawn: shadows are off");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void ResizeSceneTarget(int32_t width, int32_t height, int32_t samples) {
    // Called for each offscreen frame, so storage is made again only when size or sample count
    // changes.
    if (width == target.width && height == target.height && samples == target.samples) return;
    target.width = width;
    target.height = height;
    target.samples = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    // Zero samples gives ordinary storage, which is how a scene that is only scaled uses the same
    // path. Colour and depth need the same sample count for the framebuffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, targetFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Write("the offscreen scene framebuffer is incomplete");
    }
    // The driver may give more samples than asked for, so the real count is read back while this
    // framebuffer is bound.
    glGetIntegerv(GL_SAMPLES, &target.reportedSamples);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // A software renderer clears and fills every texel of the map whenever a caster moves (every
  // frame of a drive): there the map keeps to the size of the first level with shadows.
  int32_t ShadowMapSizeOf(const QualitySettings::Level& quality) const {
    return software ? std::min(quality.shadowMapSize, kSoftwareShadowMap) : quality.shadowMapSize;
  }

  int32_t SamplesOf(const QualitySettings::Level& quality) const {
    return std::min<int32_t>(quality.samples, maxSamples);
  }

  // The level's scale at most; down to half the screen's points (a phone's CSS pixels) for
  // dynamic resolution, unless the level multisamples, which resolves at one size only.
  DynamicResolution::Limits SceneScaleLimits(const QualitySettings::Level& quality) const {
    if (SamplesOf(quality) > 0) return {quality.renderScale, quality.renderScale};
    return {std::min(quality.renderScale, 0.5f / Screen::pixelsPerPoint()), quality.renderScale};
  }

  float SceneScale(const QualitySettings::Level& quality) const {
    if (sceneScale <= 0.0f) return quality.renderScale;
    const DynamicResolution::Limits limits = SceneScaleLimits(quality);
    return std::clamp(sceneScale, limits.floor, limits.ceiling);
  }

  // Multisampling or a scaled scene draws offscreen, into a target of the `drawn` size; false
  // when the scene goes straight to the window at no extra cost.
  bool BeginOffscreen(const QualitySettings::Level& quality, const Camera::Viewport& drawn,
                      float scale) {
    const int32_t samples = SamplesOf(quality);
    if (samples == 0 && scale == 1.0f && windowDepth) return false;
    ResizeSceneTarget(drawn.width, drawn.height, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    return true;
  }

  // The target stretched over the window, filtered at every scale: copying pixels at whole
  // multiples saves about a millisecond in 13 on a software renderer, but its stair-stepped edges
  // would come and go as dynamic resolution crosses those scales.
  void ResolveIntoWindow(int32_t width, int32_t height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering smooths a scaled picture. A multisampled one has the window's size, where
    // nearest is an exact resolve.
    const bool scaled = target.width != width || target.height != height;
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      scaled ? GL_LINEAR : GL_NEAREST);
    // Leaves the window bound, where the UI is drawn next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Binds the texture to unit 0 with its sampling, uploading it first when it is new or changed.
  void Bind(const Texture& texture, bool clamp) const {
    // A name from another context means nothing in this one, so a new one is made. Version 0 then
    // marks the contents as missing, provided that texture versions start above 0.
    if (texture.gpuName == 0 || texture.gpuContext != CurrentGpuContext()) {
      glGenTextures(1, &texture.gpuName);
      texture.gpuContext = CurrentGpuContext();
      texture.gpuVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture.gpuName);
    // The sampler object overrides the texture's own filter and wrap settings, so one texture can
    // repeat in the scene and clamp in the UI.
    glBindSampler(0, samplers.For(texture, clamp));
    if (texture.gpuVersion != texture.version) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // Pixels freed after an upload to an earlier context leave the texture blank, never read
      // past its end.
      const bool whole = texture.rgba.size() == static_cast<size_t>(texture.width) *
                                                    static_cast<size_t>(texture.height) * 4;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, whole ? texture.rgba.data() : nullptr);
      if (texture.mipmaps) UploadSmallerLevels(texture, whole);
      texture.gpuVersion = texture.version;
      texture.Uploaded();
    }
  }

  static void UploadSmallerLevels(const Texture& texture, bool whole) {
    std::vector<uint8_t> level;
    int32_t width = texture.width, height = texture.height;
    // Goes on down to 1 x 1, since a mipmapped texture lacking a level is incomplete: 5 x 2 is
    // followed by 2 x 1 and 1 x 1.
    for (GLint index = 1; width > 1 || height > 1; ++index) {
      // HalfLevel gets the size of the level it reads, so width and height are halved only
      // afterwards. Each level is made from the one before it.
      if (whole) level = Texture::HalfLevel(index == 1 ? texture.rgba : level, width, height);
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
      glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   whole ? level.data() : nullptr);
    }
  }

  static const Texture& White() {
    // Multiplying by white changes nothing, so untextured materials and UI commands use the same
    // shader as textured ones.
    static const SpriteRef white = Sprite::Named("White");
    return *white->texture;
  }

  // Deletes the queued names at the start of a frame, before anything is bound and while the
  // context is current.
  void DeleteFreedTextures() {
    std::vector<uint32_t>& freed = FreedTextureNames();
    if (freed.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(freed.size()), freed.data());
    freed.clear();
  }

  Camera* ViewingCamera() const {
    // The main camera comes first. Without one, the first enabled camera of this engine will do;
    // the world check matters because the camera list is shared between engines.
    if (Camera* main = Camera::main()) return main;
    for (Camera* camera : Camera::all()) {
      if (camera->sceneObject().world() == &engine) return camera;
    }
    return nullptr;
  }

  void PlaceRenderers() {
    placed.clear();
    const PhysicsWorld* physics = engine.FindSubsystem<PhysicsWorld>();
    for (MeshRenderer* r : MeshRenderer::all()) {
      if (r->sceneObject().world() != &engine) continue;
      // Placement comes before merging and batching, as DrawBatches::Build reads the matrix and
      // bounds through placement().
      r->Place(physics);
      placed.push_back(r);
    }
  }

  // Merges the static renderers on a scene's first frame, then keeps the merged meshes true to
  // their renderers and their GPU copies to the meshes.
  void SplitStaticRenderers() {
    // Clearing the merged meshes makes the loop below release their GPU copies, and each placed
    // renderer is drawn on its own again.
    if (!mergeStatics) {
      statics.Clear();
      loose = placed;
    } else {
      // Merging happens once per scene switch. The split runs each frame, as it fills `loose` with
      // the renderers left to draw singly.
      if (mergedScene != engine.sceneSwitches()) {
        mergedScene = engine.sceneSwitches();
        statics.Merge(placed);
      }
      statics.Split(placed, loose);
    }
    // The GPU copies follow the meshes; those of an earlier scene's extra meshes go.
    staticBuffers.resize(std::max(staticBuffers.size(), statics.meshes().size()));
    for (size_t slot = 0; slot < staticBuffers.size(); ++slot) {
      // Slots past the current meshes get id 0. If slot 2 held id 7 and the new scene has two
      // meshes, its buffers are deleted and nothing is uploaded. The slot list does not shrink, so
      // such leftovers are still visited.
      const uint64_t id = slot < statics.meshes().size() ? statics.meshes()[slot].id : 0;
      StaticBuffers& gpu = staticBuffers[slot];
      if (gpu.id == id) continue;
      gpu.id = id;
      // Frees the old buffers before Upload writes new names over them.
      Delete(gpu.buffers);
      if (id != 0) Upload(statics.meshes()[slot].data, gpu.buffers, instanceVbo);
    }
  }

  void MakeLineBuffers() {
    glGenVertexArrays(1, &lineVao);
    glBindVertexArray(lineVao);
    glGenBuffers(1, &lineVbo);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    Attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), 0);
    glBindVertexArray(0);
  }

  // Asks every live component for its gizmos; only while the overlay is on.
  void CollectGizmos() {
    // Drops the last frame's shapes first; otherwise the lists would grow with each frame.
    DebugOverlay::Clear();
    engine.ForEachObject([](SceneObject& object) {
      for (size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        if (c->isActiveAndEnabled()) c->OnDrawGizmos();
      }
      return false;
    });
  }

  void GizmoPass(const glm::mat4& viewProjection) {
    // Without culling, shapes show whichever way their triangles wind, so the mirrored view needs
    // no care here.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(gizmo);
    glUniformMatrix4fv(glGetUniformLocation(gizmo, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const GLint model = glGetUniformLocation(gizmo, "uModel");
    const GLint color = glGetUniformLocation(gizmo, "uColor");
    // The shared sphere mesh is scaled by twice the radius, so a radius of 0.5 draws it at its own
    // size.
    const MeshBuffers& sphere = meshes[static_cast<size_t>(MeshShape::Sphere)];
    glBindVertexArray(sphere.vao);
    for (const DebugOverlay::Sphere& s : DebugOverlay::spheres()) {
      const glm::mat4 matrix =
          glm::scale(glm::translate(glm::mat4(1.0f), s.center), glm::vec3(2.0f * s.radius));
      glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(matrix));
      glUniform4f(color, s.color.r, s.color.g, s.color.b, s.color.a);
      glDrawElements(GL_TRIANGLES, sphere.count, GL_UNSIGNED_INT, nullptr);
      ++frame.drawCalls;
    }
    const glm::mat4 identity(1.0f);
    // Line ends are in world space already, so the last sphere's matrix must be replaced before
    // they are drawn.
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    for (const DebugOverlay::Line& line : DebugOverlay::lines()) {
      const std::array<glm::vec3, 2> ends{line.from, line.to};
      // Each line replaces the whole buffer with its two ends and takes its own draw call, because
      // the colour is a uniform.
      glBufferData(GL_ARRAY_BUFFER, sizeof(ends), ends.data(), GL_STREAM_DRAW);
      glUniform4f(color, line.color.r, line.color.g, line.color.b, line.color.a);
      glDrawArrays(GL_LINES, 0, 2);
      ++frame.drawCalls;
    }
    glBindVertexArray(0);
  }

  // Where a pass's matrices start in the instance buffer.
  size_t FirstInstanceOf(DrawPass pass) const {
    size_t first = 0;
    // Adds up the passes before this one: with 10 shadow and 40 solid matrices, the transparent
    // ones start at 50.
    for (size_t i = 0; i < static_cast<size_t>(pass); ++i) first += batches[i].matrices().size();
    return first;
  }

  // The instanced batches of one pass; the scene's passes set each material on the program.
  void DrawBatched(DrawPass pass, const SceneProgram* program) {
    // `program` is null in the shadow pass, whose shader knows no materials; then only the
    // geometry is drawn. The caller has the matching program in use and the instance matrices
    // uploaded.
    const size_t base = FirstInstanceOf(pass);
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    if (program) glUniform1f(program->additive, pass == DrawPass::Additive ? 1.0f : 0.0f);
    for (const DrawBatches::Batch& batch : batches[static_cast<size_t>(pass)].batches()) {
      // A null material equals the starting value, so the second test is needed to set the white
      // defaults for a first batch without one.
      if (program && (batch.material != material || !material)) {
        material = batch.material;
        const Color c = material ? material->color() : Color::white();
        glUniform4f(program->color, c.r, c.g, c.b, c.a);
        const glm::vec2 repeat = material ? material->tiling : glm::vec2(1.0f);
        glUniform2f(program->tiling, repeat.x, repeat.y);
        glUniform1f(program->unlit, material && material->unlit ? 1.0f : 0.0f);
        const Texture& wanted =
            material && material->texture ? *material->texture->texture : White();
        // Different materials may share a texture, so it is bound again only when it changes. Each
        // call starts from null, since other passes leave their own texture on the unit.
        if (&wanted != texture) {
          texture = &wanted;
          Bind(wanted, false);
        }
      }
      const MeshBuffers& buffers = batch.merged
                                       ? staticBuffers[batch.merged->slot].buffers
                                       : meshes[static_cast<size_t>(batch.mesh) % meshes.size()];
      glBindVertexArray(buffers.vao);
      // PointInstances records the buffer bound here; with another one bound the matrices would be
      // read from the wrong data.
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      PointInstances(base + batch.first);
      glDrawElementsInstanced(GL_TRIANGLES, buffers.count, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.count));
      // Triangles are counted per instance: 36 indices drawn 5 times add 60.
      ++frame.drawCalls;
      (pass == DrawPass::Shadows ? frame.shadowTriangles : frame.sceneTriangles) +=
          int64_t{buffers.count / 3} * batch.count;
    }
    glBindVertexArray(0);
  }

  // Settling bodies tremble by micrometres in the physics; a millimetre per matrix element since
  // the map was drawn stays far below a shadow texel (centimetres at every quality level).
  static bool StillWithin(const std::vector<glm::mat4>& now, const std::vector<glm::mat4>& drawn) {
    constexpr float kStill = 1e-3f;
    if (now.size() != drawn.size()) return false;
    for (size_t i = 0; i < now.size(); ++i) {
      for (int column = 0; column < 4; ++column) {
        const glm::vec4 moved = glm::abs(now[i][column] - drawn[i][column]);
        if (glm::max(glm::max(moved.x, moved.y), glm::max(moved.z, moved.w)) > kStill) {
          return false;
        }
      }
    }
    return true;
  }

  // True when this frame's casters and box would draw the map that is there already, within
  // what no texel shows.
  bool ShadowMapHolds(const ShadowBox& box) {
    const DrawBatches& casters = batches[static_cast<size_t>(DrawPass::Shadows)];
    // The box and draws must match exactly; only the matrices have some tolerance. The merged id
    // tells one static mesh from another where shape and count would be equal.
    shadowWanted.box = box.viewProjection;
    shadowWanted.size = shadowSize;
    shadowWanted.draws.clear();
    for (const DrawBatches::Batch& batch : casters.batches()) {
      shadowWanted.draws.push_back({batch.merged ? batch.merged->id : 0, batch.mesh, batch.count});
    }
    shadowWanted.matrices.assign(casters.matrices().begin(), casters.matrices().end());
    const bool holds = shadowWanted.box == shadowContents.box &&
                       shadowWanted.size == shadowContents.size &&
                       shadowWanted.draws == shadowContents.draws &&
                       StillWithin(shadowWanted.matrices, shadowContents.matrices);
    // The wanted state becomes the record of the map before it is drawn, so a false result obliges
    // the caller to run ShadowPass. While the map holds, the record stays put, so slow drift adds
    // up against it until it exceeds the tolerance. Swapping keeps both lists' storage in use.
    if (!holds) std::swap(shadowWanted, shadowContents);
    return holds;
  }

  void ShadowPass(const ShadowBox& box) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glEnable(GL_DEPTH_TEST);  // without it nothing is written to the map
    // Clearing depth works only while depth writes are on, which is why ScenePass turns them back
    // on when it is done.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the faces toward the sun: of a closed shape they are the nearest to it, so the map is
    // the same with half the triangles drawn. (The sun's view does not mirror x.)
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Slope-scaled: surfaces steep to the sun are pushed back most.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 2.0f);
    glUseProgram(depth);
    glUniformMatrix4fv(depthLightViewProjection, 1, GL_FALSE, glm::value_ptr(box.viewProjection));
    DrawBatched(DrawPass::Shadows, nullptr);
    // Left on, the offset would shift the depths of the scene's surfaces too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  const SceneProgram& SceneProgramFor(int32_t kernel) {
    std::unique_ptr<SceneProgram>& program =
        scenePrograms[static_cast<size_t>(std::clamp(kernel, 0, kMaxShadowKernel))];
    // Compiled on first use, so a new kernel costs a compile in the middle of a frame once and
    // nothing later.
    if (!program) program = std::make_unique<SceneProgram>(kernel);
    return *program;
  }

  // The sky covers every pixel of `port` that nothing nearer does, so only what lies outside it
  // in `drawn` (the strips an overlay keeps for itself) needs the background colour.
  static void ClearFor(const Camera::Viewport& port, const Camera::Viewport& drawn,
                       const Color& sky) {
    const bool skyCoversAll = port.x == drawn.x && port.y == drawn.y && port.width == drawn.width &&
                              port.height == drawn.height;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(skyCoversAll ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void ScenePass(const Camera& camera, const Light* light, const ShadowBox* shadows,
                 const QualitySettings::Level& quality, const glm::mat4& viewProjection,
                 const Camera::Viewport& port, const Camera::Viewport& drawn) {
    const Color& sky = camera.backgroundColor;
    ClearFor(port, drawn, sky);
    glViewport(port.x, port.y, port.width, port.height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the view mirrors x (see Camera)
    const SceneProgram& program = SceneProgramFor(shadows ? quality.shadowKernel : 0);
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    if (shadows) {
      glUniformMatrix4fv(program.lightViewProjection, 1, GL_FALSE,
                         glm::value_ptr(shadows->viewProjection));
      glUniform1f(program.normalOffset, 1.5f * shadows->texelMetres);
      glUniform1f(program.texel, 1.0f / static_cast<float>(shadowSize));
      glUniform1f(program.depthBias, shadows->texelMetres / shadows->depthMetres);
    }
    const glm::vec3 toLight =
        light ? -glm::normalize(light->transform().forward()) : glm::vec3(0, 1, 0);
    const glm::vec3 lightColor = light ? Rgb(light->color, light->intensity) : glm::vec3(0.0f);
    const glm::vec3 skyAmbient = light ? Rgb(light->skyColor) : glm::vec3(0.8f);
    const glm::vec3 groundAmbient = light ? Rgb(light->groundColor) : glm::vec3(0.5f);
    glUniform3fv(program.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(program.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(program.sky, 1, glm::value_ptr(skyAmbient));
    glUniform3fv(program.ground, 1, glm::value_ptr(groundAmbient));
    const glm::vec3 eye = camera.transform().position();
    glUniform3fv(program.eye, 1, glm::value_ptr(eye));
    glUniform3f(program.fogColor, sky.r, sky.g, sky.b);
    glUniform2f(program.fogRange, frame.hazeStart, frame.hazeEnd);
    glUniform1f(program.fogStrength, quality.hazeStrength);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
    DrawBatched(DrawPass::Solid, &program);
    skyDome.Draw(viewProjection, sky, toLight, lightColor);
    ++frame.drawCalls;
    glUseProgram(program.id);
    // Paint and light lie on surfaces already drawn: they blend and never hide what comes later.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    DrawBatched(DrawPass::Transparent, &program);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    DrawBatched(DrawPass::Additive, &program);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (DebugOverlay::shown()) GizmoPass(viewProjection);
  }

  void UiPass(const DrawList& list, int32_t width, int32_t height) {
    if (list.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(glGetUniformLocation(ui, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(ui, "uTexture"), 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawList::Vertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawList::Command& command : list.commands) {
      if (command.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(command.clip->x, command.clip->y, command.clip->width, command.clip->height);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      Bind(command.texture ? *command.texture : White(), true);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(command.firstIndex * sizeof(uint32_t)));
      ++frame.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
  }

  void FollowSceneSwitches() {
    // Compares names, so loading the same scene again goes unnoticed here; static merging watches
    // the engine's switch counter instead.
    if (engine.activeSceneName() == sceneName) return;
    sceneName = engine.activeSceneName();
    QualitySettings::SceneSwitched();
  }

  void Frame(const DrawList* ui) {
    DeleteFreedTextures();
    FollowSceneSwitches();
    const int32_t width = Screen::width(), height = Screen::height();
    PlaceRenderers();
    SplitStaticRenderers();
    if (DebugOverlay::shown()) CollectGizmos();
    const Camera* camera = ViewingCamera();
    frame = {};
    if (!camera) {
      glViewport(0, 0, width, height);
      glClearColor(0.62f, 0.80f, 0.95f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      DrawScene(*camera, width, height);
    }
    glViewport(0, 0, width, height);  // the UI covers the window whatever the scene's scale
    if (ui) UiPass(*ui, width, height);
  }

  void DrawScene(const Camera& camera, int32_t width, int32_t height) {
    const QualitySettings::Level quality = QualitySettings::Current();
    const Light* light = Light::main();
    const bool shadowed = light && light->shadows && quality.shadowMapSize > 0;
    // The viewport's shape, which a scaled scene keeps up to rounding.
    const Camera::Viewport port = Camera::SceneViewport();
    const float aspect = port.aspect();
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    const Frustum seen(viewProjection);
    for (const DrawPass pass : {DrawPass::Solid, DrawPass::Transparent, DrawPass::Additive}) {
      batches[static_cast<size_t>(pass)].Build(loose, statics, seen, pass);
    }
    DrawBatches& casters = batches[static_cast<size_t>(DrawPass::Shadows)];
    ShadowBox box;
    if (shadowed) {
      ResizeShadowMap(ShadowMapSizeOf(quality));
      const ShadowBox::View view{camera.transform().position(),
                                 camera.transform().forward(),
                                 camera.fieldOfView,
                                 aspect,
                                 camera.nearClipPlane,
                                 std::min(quality.shadowDistance, camera.farClipPlane)};
      box = ShadowBox::Fit(light->transform().forward(), view, shadowSize);
      casters.Build(loose, statics, Frustum(box.viewProjection), DrawPass::Shadows);
    } else {
      ResizeShadowMap(1);  // gives back the memory of a larger level's map
      casters.Clear();
    }
    UploadInstances();
    if (shadowed) {
      frame.shadowMapRedrawn = !ShadowMapHolds(box);
      if (frame.shadowMapRedrawn) ShadowPass(box);
      frame.shadowMapSize = shadowSize;
      frame.shadowTaps = quality.shadowKernel * quality.shadowKernel;
      frame.shadowDistance = quality.shadowDistance;
    }
    frame.hazeStart = camera.farClipPlane * quality.hazeStart;
    frame.hazeEnd = camera.farClipPlane * quality.hazeEnd;
    // The offscreen target is the whole window scaled, so that a multisampled one (at scale 1)
    // resolves in one blit of equal rectangles, as it must; the viewport lies inside it.
    const float scale = SceneScale(quality);
    const Camera::Viewport window{0, 0, width, height};
    const Camera::Viewport scaled = ScaledViewport(window, scale);
    const bool offscreen = BeginOffscreen(quality, scaled, scale);
    const Camera::Viewport drawn = offscreen ? scaled : window;
    const Camera::Viewport inTarget = offscreen ? ScaledViewport(port, scale) : port;
    frame.samples = offscreen ? target.reportedSamples : windowSamples;
    frame.sceneWidth = inTarget.width;
    frame.sceneHeight = inTarget.height;
    frame.renderScale = scale;
    ScenePass(camera, light, shadowed ? &box : nullptr, quality, viewProjection, inTarget, drawn);
    if (offscreen) ResolveIntoWindow(width, height);
  }
};

GlRenderer::GlRenderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(const DrawList* ui) {
  impl_->Frame(ui);
}

void GlRenderer::SetSceneScale(float scale) {
  impl_->sceneScale = scale;
}

bool GlRenderer::softwareRasteriser() const {
  return impl_->software;
}

DynamicResolution::Limits GlRenderer::SceneScaleLimits() const {
  return impl_->SceneScaleLimits(QualitySettings::Current());
}

GlRenderer::FrameSettings GlRenderer::lastFrameSettings() const {
  return impl_->frame;
}

void GlRenderer::MergeStaticGeometry(bool merge) {
  impl_->mergeStatics = merge;
  // Forgets the last merge; turning merging off had cleared the meshes, and an unchanged scene
  // alone would not bring them back.
  impl_->mergedScene = ~uint64_t{0};  // merged afresh when switched back on
}

// Reads the framebuffer that is bound, which is the window after Render. The size and pixels go to
// the caller's variables, replacing what they held.
void GlRenderer::ReadPixels(int32_t& width, int32_t& height, std::vector<uint8_t>& rgba) const {
  width = Screen::width();
  height = Screen::height();
  rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> bottomUp(rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  }
}
