// The GL harness on plain drawings: feedback positions and colours, pick
// names, pixels and stack depths.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "testkit/glharness.h"

namespace {

// Each test gets a fresh GL context as a member, with projection and background set before its
// body runs. A fatal assertion here skips the body, so no test draws without a context.
class Harness : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    gl.Clear();
  }
  kxtest::GlContext gl;
};

void Line(float x0, float y0, float x1, float y1) {
  glBegin(GL_LINES);
  glVertex2f(x0, y0);
  glVertex2f(x1, y1);
  glEnd();
}

}  // namespace

TEST_F(Harness, FeedbackGivesWindowCoordinatesAndColours) {
  auto items = kxtest::Feedback([] {
    glColor3f(1, 0, 0);
    Line(-1, 0, 1, 0);
  });
  auto lines = kxtest::OfKind(items, kxtest::FbItem::kLine);
  ASSERT_EQ(lines.size(), 1u);
  // One unit is 100 pixels; the window centre is (400, 400).
  EXPECT_NEAR(lines[0].v[0].x, 300, 1e-3);
  EXPECT_NEAR(lines[0].v[1].x, 500, 1e-3);
  EXPECT_NEAR(lines[0].v[0].y, 400, 1e-3);
  EXPECT_FLOAT_EQ(lines[0].v[0].r, 1);
  EXPECT_FLOAT_EQ(lines[0].v[0].g, 0);
}

TEST_F(Harness, SelectionReturnsTheNamesAroundTheHitPrimitive) {
  auto draw = [] {
    glPushName(7);
    glPushName(12);
    Line(-1, 0, 1, 0);
    glPopName();
    glPopName();
    glPushName(8);
    Line(-1, 1, 1, 1);
    glPopName();
  };
  // The pick at (400, 400) lies on the line at y = 0. The other line, at y = 1, is at window y
  // 500, so 450 falls midway and hits neither.
  auto hits = kxtest::Select(draw, 400, 400, 3, 3);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{7, 12}));
  EXPECT_TRUE(kxtest::Select(draw, 400, 450, 3, 3).empty());
}

TEST_F(Harness, PixelsShowWhatWasDrawn) {
  glColor3ub(0, 255, 255);
  glLineWidth(4);
  Line(-2, -1, 2, -1);
  EXPECT_EQ(kxtest::Pixel(400, 300), (kxtest::Rgb{0, 255, 255}));
  EXPECT_EQ(kxtest::Pixel(400, 350), (kxtest::Rgb{255, 255, 255}));
  int wide = 0;
  // Scene y = -1 is window row 300, so rows 290 to 310 take in the full line width with background
  // on both sides.
  for (auto p : kxtest::Column(400, 290, 310)) wide += p == kxtest::Rgb{0, 255, 255};
  EXPECT_EQ(wide, 4);
  auto before = kxtest::GlState::Take();
  EXPECT_EQ(before.error, GLenum(GL_NO_ERROR)) << kxtest::Describe(before);
  // An unused attribute stack is empty, but a matrix stack holds one matrix from the start.
  EXPECT_EQ(before.attrib, 0);
  EXPECT_EQ(before.modelview, 1);
}
