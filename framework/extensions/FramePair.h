/*
 * Wraps two doubles in a value type with lane-by-lane arithmetic, so that filter code is written
 * once for different processors. The preprocessor picks one of three bodies, SSE2, 64-bit NEON or
 * plain doubles, and each offers the same operations. Frames enter through load, are combined as
 * values and return to memory through store.
 */
#pragma once

#include "FrameBlock.h"

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 /* The value 1 matters: the struct tests this macro with a plain #if, where an undefined name
    counts as 0 but an empty definition would not compile. */
 #define KESTRELO_FRAME_PAIR_SSE2 1
#elif defined (__ARM_NEON) && (defined (__aarch64__) || defined (_M_ARM64))
 #include <arm_neon.h>
 /* The condition asks for a 64-bit ARM target because 32-bit NEON has no vectors of doubles. */
 #define KESTRELO_FRAME_PAIR_NEON 1
#endif

/** One frame held in a SIMD register (two doubles), with the few operations the filters
    need. Where the platform has no two-double SIMD type it is two plain doubles. */
struct FramePair
{
   #if KESTRELO_FRAME_PAIR_SSE2
    __m128d v;

    /* This load and the store below require a 16-byte-aligned address, which the alignas (16) of
       Frame provides. */
    static FramePair load (const FrameBlock::Frame& f) noexcept     { return { _mm_load_pd (f.lane) }; }
    /* Both lanes get d, so one coefficient scales both channels: splat (0.5) times a frame (0.2,
       0.8) gives (0.1, 0.4). */
    static FramePair splat (double d) noexcept                      { return { _mm_set1_pd (d) }; }
    static FramePair zero() noexcept                                { return { _mm_setzero_pd() }; }
    void store (FrameBlock::Frame& f) const noexcept                { _mm_store_pd (f.lane, v); }

    friend FramePair operator+ (FramePair a, FramePair b) noexcept  { return { _mm_add_pd (a.v, b.v) }; }
    friend FramePair operator- (FramePair a, FramePair b) noexcept  { return { _mm_sub_pd (a.v, b.v) }; }
    friend FramePair operator* (FramePair a, FramePair b) noexcept  { return { _mm_mul_pd (a.v, b.v) }; }
   #elif KESTRELO_FRAME_PAIR_NEON
    float64x2_t v;

    static FramePair load (const FrameBlock::Frame& f) noexcept     { return { vld1q_f64 (f.lane) }; }
    static FramePair splat (double d) noexcept                      { return { vdupq_n_f64 (d) }; }
    static FramePair zero() noexcept                                { return { vdupq_n_f64 (0.0) }; }
    void store (FrameBlock::Frame& f) const noexcept                { vst1q_f64 (f.lane, v); }

    friend FramePair operator+ (FramePair a, FramePair b) noexcept  { return { vaddq_f64 (a.v, b.v) }; }
    friend FramePair operator- (FramePair a, FramePair b) noexcept  { return { vsubq_f64 (a.v, b.v) }; }
    friend FramePair operator* (FramePair a, FramePair b) noexcept  { return { vmulq_f64 (a.v, b.v) }; }
   #else
    double a0, a1;

    static FramePair load (const FrameBlock::Frame& f) noexcept     { return { f.lane[0], f.lane[1] }; }
    static FramePair splat (double d) noexcept                      { return { d, d }; }
    static FramePair zero() noexcept                                { return { 0.0, 0.0 }; }
    void store (FrameBlock::Frame& f) const noexcept                { f.lane[0] = a0; f.lane[1] = a1; }

    /* Each lane is computed from the same lane of both operands, so the two channels never mix. */
    friend FramePair operator+ (FramePair a, FramePair b) noexcept  { return { a.a0 + b.a0, a.a1 + b.a1 }; }
    friend FramePair operator- (FramePair a, FramePair b) noexcept  { return { a.a0 - b.a0, a.a1 - b.a1 }; }
    friend FramePair operator* (FramePair a, FramePair b) noexcept  { return { a.a0 * b.a0, a.a1 * b.a1 }; }
   #endif
};
