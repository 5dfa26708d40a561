/*
 * Builds 4x4 transforms and applies them to column vectors. A default Matrix4x4 is the identity,
 * so the factories overwrite just the cells they need, and the bottom row stays 0, 0, 0, 1 except
 * in Perspective. Points enter the shared Vec4 product with w = 1 and directions with w = 0, so
 * translation moves the first and leaves the second alone.
 */
#include "engine/render/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::Translate(Vec3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vec3 s) {
    Matrix4x4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// The columns are the images of the X, Y and Z axes under the rotation. Normalizing first keeps a
// quaternion that has drifted from unit length from adding scale.
Matrix4x4 Matrix4x4::Rotate(Quat q) {
    q = q.Normalized();
    Matrix4x4 r;
    Vec3 axes[3] = {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()};
    for (int c = 0; c < 3; ++c) {
        r.At(0, c) = axes[c].x;
        r.At(1, c) = axes[c].y;
        r.At(2, c) = axes[c].z;
    }
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 t, Quat q, Vec3 s) {
    Matrix4x4 r = Rotate(q);
    // Scaling columns, not rows, equals Rotate(q) * Scale(s): the scale acts along the object's
    // own axes before the turn.
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    // These two cells map the near plane to -1 and the far plane to 1 after the divide by w = -z.
    // With n = 1 and f = 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    r.At(2, 2) = (f + n) / (n - f);
    r.At(2, 3) = 2.0f * f * n / (n - f);
    r.At(3, 2) = -1.0f;
    r.At(3, 3) = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += At(row, k) * o.At(k, col);
            }
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vec4 Matrix4x4::operator*(Vec4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4(p, 1.0f);
    // A w near zero is replaced by a tiny one of the same sign, so the divide never meets zero.
    float w = std::fabs(r.w) < 1e-12f ? (r.w < 0 ? -1e-12f : 1e-12f) : r.w;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
    return (*this * Vec4(p, 1.0f)).XYZ();
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
    return (*this * Vec4(v, 0.0f)).XYZ();
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.At(row, col) = At(col, row);
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for headroom.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = At(row, col);
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                pivot = row;
            }
        }
        // The pivot is the largest candidate in this column, so if it is this small no row can
        // serve.
        if (std::fabs(a[pivot][col]) < 1e-20) {
            return Identity();
        }
        if (pivot != col) {
            for (int k = 0; k < 8; ++k) {
                std::swap(a[pivot][k], a[col][k]);
            }
        }
        double inv = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k) {
            a[col][k] *= inv;
        }
        // Clearing the rows above as well as below leaves the identity on the left and the inverse
        // on the right, with no back substitution.
        for (int row = 0; row < 4; ++row) {
            if (row != col && a[row][col] != 0.0) {
                double factor = a[row][col];
                for (int k = 0; k < 8; ++k) {
                    a[row][k] -= factor * a[col][k];
                }
            }
        }
    }
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r.At(row, col) = static_cast<float>(a[row][col + 4]);
        }
    }
    return r;
}

}  // namespace Engine
