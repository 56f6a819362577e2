/*
 * Starts the oversampled buffer with two one-channel work buffers, no samples.
 */
#include "MultiClientAudioSampleBuffer.h"

OverSampledBuffer::OverSampledBuffer()
    : workBufferA (1, 0),
      workBufferB (1, 0)
{
}

OverSampledBuffer::~OverSampledBuffer() = default;
