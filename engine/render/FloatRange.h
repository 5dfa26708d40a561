/*
 * Stores a constant as a range with equal ends, and reads either authored form from JSON into that
 * one shape.
 */
#pragma once

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace Engine {

// A number that is either a constant or picked uniformly between two values. Authored as a
// number (5) or as a pair ([2, 5]).
struct FloatRange {
    float min = 0;
    float max = 0;

    constexpr FloatRange() = default;
    // Being implicit, this lets a plain float stand wherever a range is expected: 5 becomes min 5,
    // max 5.
    constexpr FloatRange(float constant) : min(constant), max(constant) {}  // NOLINT: a constant
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}

    bool IsConstant() const { return min == max; }
    // A constant returns without drawing from the generator, so it does not shift the numbers
    // later picks receive.
    float Pick(Random& random) const { return IsConstant() ? min : random.Range(min, max); }
    constexpr bool operator==(const FloatRange&) const = default;
};

template <>
struct FieldCodec<FloatRange> : PlainCopy<FloatRange> {
    static void Read(const Json& v, FloatRange& out, ReadContext& ctx) {
        if (ctx.IsNull(v)) {
            ctx.Fail("expected a number or a pair [min, max]");
        }
        if (ctx.IsString(v)) {
            ctx.Fail("expected a number or a pair [min, max]");
        }
        if (IsArray(v)) {
            if (ctx.ArraySize(v) != 2) {
                ctx.Fail("expected a number or a pair [min, max]");
            }
            float lo, hi;
            {
                // Each element has its own scope, so its index is on the context's path only while
                // that element is read.
                ReadContext::PathScope scope(ctx, size_t{0});
                lo = ctx.ReadFloat(ctx.ArrayAt(v, 0));
            }
            {
                ReadContext::PathScope scope(ctx, size_t{1});
                hi = ctx.ReadFloat(ctx.ArrayAt(v, 1));
            }
            out = {lo, hi};
            return;
        }
        out = FloatRange(ctx.ReadFloat(v));
    }

private:
    // Defined out of line because is_array() needs the complete JSON type.
    static bool IsArray(const Json& v);
};

}  // namespace Engine
