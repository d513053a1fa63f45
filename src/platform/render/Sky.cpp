/*
 * Draws the sky with one triangle whose fragment shader turns each pixel back into a view ray and
 * colours it by the ray's height and its angle to the sun. Create has to run before Draw. Draw
 * changes the depth and culling state for its one call and then sets fixed values, not the ones it
 * found.
 */
#include "platform/render/Sky.h"

#include <glm/gtc/type_ptr.hpp>

namespace {

// How much of the horizon's colour is left straight up: the sky deepens toward blue overhead.
constexpr glm::vec3 kZenithShade{0.55f, 0.66f, 0.88f};

}  // namespace

// The corners come from gl_VertexID alone, so no vertex buffer is needed: id 1 gives (2, 0), which
// becomes (3, -1). With z equal to w the depth comes out as 1.
const char* const Sky::kVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle over the whole screen: (-1, -1), (3, -1), (-1, 3).
  vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Both ends of the ray are divided by w before they are subtracted, which cancels the camera's
// position. At ray.y 0.5 the colour is already 86% zenith. uToSun must have unit length for the
// dot product to be a cosine; the disc is full within about 1.4 degrees of the sun and gone beyond
// about 1.7.
const char* const Sky::kFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = clamp(ray.y, 0.0, 1.0);
  // A band of haze along the horizon that clears quickly upward.
  vec3 color = mix(uHorizon, uZenith, 1.0 - exp(-4.0 * up));
  float toward = max(dot(ray, uToSun), 0.0);
  vec3 sun = min(uSunColor, vec3(1.0));
  color += sun * (0.3 * pow(toward, 12.0) * (1.0 - up) + 0.35 * pow(toward, 400.0));
  color = mix(color, vec3(1.0, 0.98, 0.9) * 0.4 + sun * 0.7, smoothstep(0.99955, 0.9997, toward));
  fragColor = vec4(color, 1.0);
}
)";

void Sky::Create(GLuint program) {
  program_ = program;
  inverseViewProjection_ = glGetUniformLocation(program, "uInverseViewProjection");
  horizon_ = glGetUniformLocation(program, "uHorizon");
  zenith_ = glGetUniformLocation(program, "uZenith");
  toSun_ = glGetUniformLocation(program, "uToSun");
  sunColor_ = glGetUniformLocation(program, "uSunColor");
  glGenVertexArrays(1, &vao_);  // the core profile draws nothing without one
}

void Sky::Destroy() {
  glDeleteVertexArrays(1, &vao_);
  // The program given to Create is owned here from then on. GL ignores the name 0, so a second
  // Destroy does nothing.
  glDeleteProgram(program_);
  vao_ = program_ = 0;
}

void Sky::Draw(const glm::mat4& viewProjection, const Color& horizon, glm::vec3 toSun,
               glm::vec3 sunColor) const {
  const glm::vec3 low(horizon.r, horizon.g, horizon.b);
  const glm::vec3 high = low * kZenithShade;
  glUseProgram(program_);
  glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(horizon_, 1, glm::value_ptr(low));
  glUniform3fv(zenith_, 1, glm::value_ptr(high));
  glUniform3fv(toSun_, 1, glm::value_ptr(toSun));
  glUniform3fv(sunColor_, 1, glm::value_ptr(sunColor));
  glDepthFunc(GL_LEQUAL);  // the far plane itself, where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}
