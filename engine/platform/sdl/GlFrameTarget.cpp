/*
 * Owns the offscreen buffers a frame is drawn into and carries the frame to the window. `Resize`
 * has to succeed first; a frame then runs from `BeginDrawing` to `Present`, and `ReadPixels` reads
 * the single-sampled buffer. With multisampling, drawing goes to a second framebuffer that
 * `Present` resolves into the single-sampled one; without it, drawing goes there directly. A GL
 * context must be current, for the destructor too.
 */
#include "engine/platform/sdl/GlFrameTarget.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

GlFrameTarget::~GlFrameTarget() {
    Release();
}

// GL ignores the name 0, so this also works on buffers half made or never made.
void GlFrameTarget::Release() {
    GLuint framebuffers[] = {_drawFramebuffer, _resolveFramebuffer};
    GLuint renderbuffers[] = {_drawColor, _drawDepth, _resolveColor, _resolveDepth};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(4, renderbuffers);
    _drawFramebuffer = _drawColor = _drawDepth = 0;
    _resolveFramebuffer = _resolveColor = _resolveDepth = 0;
    _width = _height = 0;
}

// Takes the size from `_width` and `_height`, which `Resize` sets just before.
bool GlFrameTarget::Create(int samples) {
    auto makeBuffers = [&](GLuint& framebuffer, GLuint& color, GLuint& depth, int count) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, _width, _height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_DEPTH_COMPONENT24, _width,
                                         _height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    // A count of 0 gives single-sampled storage. This framebuffer has depth as well because it is
    // the draw target when multisampling is off.
    bool ok = makeBuffers(_resolveFramebuffer, _resolveColor, _resolveDepth, 0);
    if (ok && samples > 1) {
        ok = makeBuffers(_drawFramebuffer, _drawColor, _drawDepth, samples);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    _samples = samples > 1 ? samples : 0;
    return ok;
}

bool GlFrameTarget::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height && _resolveFramebuffer) {
        return true;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(_wantedSamples, static_cast<int>(maxSamples));
    // Wanting 8 samples where the device allows 4 tries 4, then 0. `Release` frees what a failed
    // attempt left behind.
    for (int attempt : {samples, 0}) {
        Release();
        _width = width;
        _height = height;
        if (Create(attempt)) {
            return true;
        }
        Log::Warning("offscreen framebuffer with {} samples is not supported", attempt);
    }
    Release();
    return false;
}

void GlFrameTarget::BeginDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _samples ? _drawFramebuffer : _resolveFramebuffer);
    glViewport(0, 0, _width, _height);
}

void GlFrameTarget::Present(int windowWidth, int windowHeight) const {
    if (_samples) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
        // A multisampled source cannot be scaled while it is resolved, so this copy keeps the size
        // and the next one stretches to the window.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// With multisampling this is the frame of the last `Present`. On failure `rgba` is left untouched.
bool GlFrameTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (!_resolveFramebuffer) {
        return false;
    }
    size_t row = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(_height));
    while (glGetError() != GL_NO_ERROR) {
        // Errors of earlier calls are not this read's.
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    rgba.resize(bottomUp.size());
    for (int y = 0; y < _height; ++y) {
        // GL delivers the bottom row first: with a height of 3, output row 0 comes from row 2.
        const uint8_t* from = bottomUp.data() + row * static_cast<size_t>(_height - 1 - y);
        std::copy(from, from + row, rgba.data() + row * static_cast<size_t>(y));
    }
    for (size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    return true;
}

}  // namespace Engine
