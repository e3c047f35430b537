// Test support: the fixture of the drawing tests, a GL context with the view
// glOrtho(-4, 4, -4, 4, -20, 20) and a cleared back buffer, that checks the
// GL error state after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testkit/glharness.h"

namespace kxtest {

class OrthoGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    gl.Clear();
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  // Saves the back buffer as name.png when KX_GL_SHOTS names a folder.
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }
  GlContext gl;
};

}  // namespace kxtest
