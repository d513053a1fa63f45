#pragma once

// The GL entry points and the first lines of every shader: desktop OpenGL 3.3 core through
// libepoxy, OpenGL ES 3.0 (WebGL 2) in the browser. The shaders keep to what both understand.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
// The window's colour buffer, as framebuffer queries name it.
constexpr GLenum kWindowColorBuffer = GL_BACK;
#else
#include <epoxy/gl.h>
constexpr const char* kShaderHeader = "#version 330 core\nprecision highp float;\n";
constexpr GLenum kWindowColorBuffer = GL_BACK_LEFT;
#endif
