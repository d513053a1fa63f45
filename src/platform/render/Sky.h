#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/Gl.h"

// The sky behind the lot: a gradient from the horizon's haze (the camera's background colour,
// which the fog already fades the far lot into) up to a deeper zenith, with the sun's disc and a
// warm glow around it in the haze. One full-screen triangle at the far plane, drawn after the
// solid geometry, so it only colours the pixels that nothing else covered.
class Sky {
 public:
  static const char* const kVertex;
  static const char* const kFragment;

  // With the renderer's compiled program of kVertex and kFragment, once the context exists.
  void Create(GLuint program);
  void Destroy();
  void Draw(const glm::mat4& viewProjection, const Color& horizon, glm::vec3 toSun,
            glm::vec3 sunColor) const;

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint inverseViewProjection_ = -1, horizon_ = -1, zenith_ = -1, toSun_ = -1, sunColor_ = -1;
};
