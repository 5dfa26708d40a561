#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace Engine {

// The offscreen framebuffer every frame is drawn into: multisampled when the device allows,
// resolved into a plain colour buffer that stays readable after the frame went to the screen
// (screenshots read it back).
class GlFrameTarget {
public:
    explicit GlFrameTarget(int samples) : _wantedSamples(samples) {}
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Makes the buffers `width` x `height` (a no-op when they already are); false when the
    // driver refuses every variant.
    bool Resize(int width, int height);
    // Binds the buffer to draw into and sets the viewport.
    void BeginDrawing() const;
    // Resolves the samples and copies the frame to the window's framebuffer.
    void Present(int windowWidth, int windowHeight) const;
    // Top row first, RGBA, alpha made opaque.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Samples() const { return _samples; }

private:
    void Release();
    bool Create(int samples);

    int _wantedSamples;
    int _samples = 0;
    int _width = 0, _height = 0;
    GLuint _drawFramebuffer = 0, _drawColor = 0, _drawDepth = 0;           // multisampled
    GLuint _resolveFramebuffer = 0, _resolveColor = 0, _resolveDepth = 0;  // single-sampled
};

}  // namespace Engine
