#pragma once

#include "engine/core/Math.h"

namespace Engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 XYZ() const { return {x, y, z}; }
};

// A 4x4 matrix stored column by column, the layout OpenGL reads. Points are column vectors:
// (A * B) * p applies B first.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vec3 t);
    static Matrix4x4 Scale(Vec3 s);
    static Matrix4x4 Rotate(Quat q);
    // Scale, then rotation, then translation.
    static Matrix4x4 TRS(Vec3 t, Quat r, Vec3 s);
    // OpenGL clip space (z in -1..1) for an eye looking down -Z. Field of view is vertical,
    // degrees.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vec4 operator*(Vec4 v) const;
    // With the perspective divide.
    Vec3 MultiplyPoint(Vec3 p) const;
    // Affine matrices only: no divide.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;

    Matrix4x4 Transposed() const;
    // The identity when the matrix cannot be inverted.
    Matrix4x4 Inverse() const;
};

}  // namespace Engine
