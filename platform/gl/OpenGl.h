#pragma once
// OpenGL's types and constants for code that calls OpenGL through a table
// loaded at run time; nothing here links the library.
#include "platform/base/WinTypes.h"
#include "platform/gl/WinGl.h"

#include <GL/gl.h>  // after the platform headers, whose APIENTRY it keeps
#include <GL/glext.h>

#ifndef GL_TEXTURE_COLOR_TABLE_SGI
#define GL_TEXTURE_COLOR_TABLE_SGI 0x80BC
#endif
#ifndef GL_SHARED_TEXTURE_PALETTE_EXT
#define GL_SHARED_TEXTURE_PALETTE_EXT 0x81FB
#endif
#ifndef GL_COLOR_INDEX8_EXT
#define GL_COLOR_INDEX8_EXT 0x80E5
#endif
