// Renders into a framebuffer object and hands the picture back as RGB bytes. Begin remembers the
// bound framebuffer, builds the target and binds it; the caller draws, then EndReadRgb copies the
// pixels and calls Release, which restores the old binding. The same GL context must be current
// throughout, the destructor included. The define has to precede the GL headers, which then
// declare the framebuffer functions.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/winui/offscreen.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace winui {

OffscreenTarget::~OffscreenTarget() { Release(); }

bool OffscreenTarget::Begin(int w, int h) {
  Release();
  if (w <= 0 || h <= 0) return false;
  // Errors left by earlier drawing are not this target's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (w > maxSize || h > maxSize) return false;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
  glGenFramebuffers(1, &m_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
  glGenRenderbuffers(1, &m_color);
  glBindRenderbuffer(GL_RENDERBUFFER, m_color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  // One packed renderbuffer serves both depth and stencil.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
    // Frees whatever was created so far and rebinds the previous framebuffer.
    Release();
    return false;
  }
  m_w = w;
  m_h = h;
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glViewport(0, 0, w, h);
  return true;
}

std::vector<unsigned char> OffscreenTarget::EndReadRgb() {
  std::vector<unsigned char> out;
  if (!m_fbo) return out;
  glFinish();
  const size_t stride = static_cast<size_t>(m_w) * 3;
  std::vector<unsigned char> rows(stride * m_h);
  // Rows are packed tightly to match the buffer. With an alignment of 4, a 5 pixel row of 15 bytes
  // would take 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, m_w, m_h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  out.resize(rows.size());
  // GL returns the bottom row first, so rows are swapped: with a height of 3, output row 0 comes
  // from row 2.
  for (int y = 0; y < m_h; ++y) std::memcpy(&out[y * stride], &rows[(m_h - 1 - y) * stride], stride);
  Release();
  return out;
}

void OffscreenTarget::Release() {
  if (m_fbo || m_color || m_depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previous));
    if (m_previous == 0) {
      glDrawBuffer(GL_BACK);
      glReadBuffer(GL_BACK);
    }
  }
  if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
  if (m_color) glDeleteRenderbuffers(1, &m_color);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  m_fbo = m_color = m_depth = 0;
  m_w = m_h = 0;
}

}  // namespace winui
