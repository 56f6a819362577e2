#include "FFmpegAudioFormat.h"

#if JUCE_LINUX || JUCE_BSD

#include "AudioFormatManagerEx.h"

extern "C"
{
   #include <libavformat/avformat.h>
   #include <libavcodec/avcodec.h>
   #include <libavutil/channel_layout.h>
   #include <libavutil/mathematics.h>
   #include <libswresample/swresample.h>
}

namespace
{
    /** Containers that audio files come in; anything else is refused even when FFmpeg could
        open it (playlists and the like can refer to other files). */
    bool isAcceptedContainer (const char* demuxerName)
    {
        static const juce::StringArray accepted { "mp3", "asf", "asf_o", "wav", "aiff", "flac", "ogg" };

        // A demuxer may carry several comma-separated names.
        for (auto& name : juce::StringArray::fromTokens (juce::String::fromUTF8 (demuxerName), ",", {}))
            if (accepted.contains (name.trim()))
                return true;

        return false;
    }

    // FFmpeg gives MPEG audio found a few frames into the data this score; random bytes that
    // happen to hold a frame header score far lower.
    constexpr int minimumProbeScore  = AVPROBE_SCORE_EXTENSION / 2;
    constexpr int ioBufferSize       = 1 << 15;
    constexpr int maxChannels        = 64;
    constexpr int maxSampleRate      = 1536000;
    constexpr int historySamples     = 4096;     // decoded samples kept behind the read position
    constexpr juce::int64 seekPreroll = 8192;    // decoded and dropped before a seek target
    constexpr int maxIdlePackets     = 1 << 20;  // packets without audio before giving up
    constexpr juce::int64 maxFilledGap = 65536;  // longest hole in the time stamps filled with silence

    int readFromStream (void* opaque, uint8_t* buffer, int size)
    {
        auto* stream = static_cast<juce::InputStream*> (opaque);

        if (size <= 0)
            return AVERROR_EOF;

        const int got = stream->read (buffer, size);
        return got > 0 ? got : AVERROR_EOF;
    }

    int64_t seekInStream (void* opaque, int64_t offset, int whence)
    {
        auto* stream = static_cast<juce::InputStream*> (opaque);
        whence &= ~AVSEEK_FORCE;

        if (whence == AVSEEK_SIZE)
        {
            const auto length = stream->getTotalLength();
            return length >= 0 ? length : AVERROR (ENOSYS);
        }

        juce::int64 target = 0;

        switch (whence)
        {
            case SEEK_SET: target = offset; break;
            case SEEK_CUR: target = stream->getPosition() + offset; break;
            case SEEK_END:
            {
                const auto length = stream->getTotalLength();

                if (length < 0)
                    return AVERROR (ENOSYS);

                target = length + offset;
                break;
            }
            default: return AVERROR (EINVAL);
        }

        if (target < 0 || ! stream->setPosition (target))
            return AVERROR (EIO);

        return stream->getPosition();
    }

    /** Refuses every file or address a container asks to open besides the one being read. */
    int refuseNestedOpen (AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
    {
        return AVERROR (EPERM);
    }

    //==============================================================================
    class FFmpegAudioReader final : public juce::AudioFormatReader
    {
    public:
        explicit FFmpegAudioReader (juce::InputStream* source)
            : juce::AudioFormatReader (source, AudioFormatManagerEx::windowsMediaFormatName)
        {
        }

        ~FFmpegAudioReader() override
        {
            close();
        }

        /** Sets the decoder up and decodes the first block; false when the stream holds no
            audio that FFmpeg can decode. */
        bool open()
        {
            if (input == nullptr || ! openContainer() || ! openDecoder())
                return false;

            sampleRate = codec->sample_rate;
            numChannels = (unsigned int) codec->ch_layout.nb_channels;
            bitsPerSample = 32;
            usesFloatingPointData = true;
            channelCount = (int) numChannels;
            decoded.setSize (channelCount, 4 * historySamples, false, true, false);

            frame = av_frame_alloc();
            packet = av_packet_alloc();

            if (frame == nullptr || packet == nullptr)
                return false;

            lengthInSamples = findLength();

            if (lengthInSamples <= 0)
                return false;

            // A stream that claims audio but yields none is refused here rather than read as
            // endless silence.
            if (! decodeNext())
                return false;

            // Some decoders give nothing for the first blocks; the time before the first
            // decoded sample is silence.
            leadingSilence = juce::jmax ((juce::int64) 0, decodedStart);

            // Blocks of a fixed size lie on a grid that starts where the first one ends.
            gridStep = codec->frame_size > 0 ? codec->frame_size : decodedCount;
            gridPhase = decodedStart + decodedCount;
            return true;
        }

        /** Leaves the stream to the caller (when making the reader failed). */
        void releaseInput() noexcept
        {
            close();
            input = nullptr;
        }

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                               startSampleInFile, numSamples, lengthInSamples);

            auto position = startSampleInFile;
            auto offset = startOffsetInDestBuffer;
            auto remaining = numSamples;
            bool repositioned = false;

            while (remaining > 0)
            {
                const auto end = decodedStart + decodedCount;
                const auto begin = juce::jmax (decodedStart, validStart);

                if (position < leadingSilence)
                {
                    const int n = (int) juce::jmin ((juce::int64) remaining, leadingSilence - position);
                    clear (destChannels, numDestChannels, offset, n);
                    position += n;
                    offset += n;
                    remaining -= n;
                    continue;
                }

                if (position >= begin && position < end)
                {
                    const int n = (int) juce::jmin ((juce::int64) remaining, end - position);
                    copyOut (destChannels, numDestChannels, offset, (int) (position - decodedStart), n);
                    position += n;
                    offset += n;
                    remaining -= n;
                    continue;
                }

                if (position >= end && (repositioned || position - end <= forwardDecodeLimit()))
                {
                    if (endOfStream || ! decodeNext())
                        break;   // the data ends before the stated length

                    continue;
                }

                if (repositioned)
                {
                    // Even decoding from the start, the data begins after this position.
                    const int n = (int) juce::jmin ((juce::int64) remaining, begin - position);
                    clear (destChannels, numDestChannels, offset, n);
                    position += n;
                    offset += n;
                    remaining -= n;
                    continue;
                }

                seekTo (position);
                repositioned = true;
            }

            if (remaining > 0)
                clear (destChannels, numDestChannels, offset, remaining);

            return true;
        }

    private:
        //==============================================================================
        bool openContainer()
        {
            auto* ioBuffer = static_cast<unsigned char*> (av_malloc (ioBufferSize));

            if (ioBuffer == nullptr)
                return false;

            io = avio_alloc_context (ioBuffer, ioBufferSize, 0, input, readFromStream, nullptr, seekInStream);

            if (io == nullptr)
            {
                av_free (ioBuffer);
                return false;
            }

            const AVInputFormat* container = nullptr;
            const int score = av_probe_input_buffer2 (io, &container, "", nullptr, 0, 0);

            if (score < minimumProbeScore || container == nullptr || ! isAcceptedContainer (container->name))
                return false;

            format = avformat_alloc_context();

            if (format == nullptr)
                return false;

            format->pb = io;
            format->flags |= AVFMT_FLAG_CUSTOM_IO;
            format->io_open = refuseNestedOpen;

            if (avformat_open_input (&format, "", container, nullptr) < 0)
                return false;   // the context is freed by FFmpeg and set to null

            for (unsigned int i = 0; i < format->nb_streams; ++i)
                if (format->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
                    format->streams[i]->discard = AVDISCARD_ALL;

            return avformat_find_stream_info (format, nullptr) >= 0;
        }

        bool openDecoder()
        {
            const AVCodec* decoder = nullptr;
            streamIndex = av_find_best_stream (format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);

            if (streamIndex < 0 || decoder == nullptr)
                return false;

            for (unsigned int i = 0; i < format->nb_streams; ++i)
                if ((int) i != streamIndex)
                    format->streams[i]->discard = AVDISCARD_ALL;

            auto* stream = format->streams[streamIndex];
            timeBase = stream->time_base;

            if (timeBase.num <= 0 || timeBase.den <= 0)
                return false;

            startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

            codec = avcodec_alloc_context3 (decoder);

            if (codec == nullptr || avcodec_parameters_to_context (codec, stream->codecpar) < 0)
                return false;

            codec->pkt_timebase = timeBase;
            codec->thread_count = 1;

            if (avcodec_open2 (codec, decoder, nullptr) < 0)
                return false;

            return codec->sample_rate > 0 && codec->sample_rate <= maxSampleRate
                && codec->ch_layout.nb_channels > 0 && codec->ch_layout.nb_channels <= maxChannels;
        }

        void close()
        {
            swr_free (&resampler);
            av_frame_free (&frame);
            av_packet_free (&packet);
            avcodec_free_context (&codec);
            avformat_close_input (&format);

            if (io != nullptr)
            {
                av_freep (&io->buffer);
                avio_context_free (&io);
            }
        }

        //==============================================================================
        juce::int64 toSamples (int64_t timestamp) const
        {
            return av_rescale_q_rnd (timestamp, timeBase, AVRational { 1, (int) sampleRate },
                                     (AVRounding) (AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        }

        int64_t toTimestamp (juce::int64 samplePosition) const
        {
            return startTime + av_rescale_q_rnd (samplePosition, AVRational { 1, (int) sampleRate }, timeBase,
                                                 (AVRounding) (AV_ROUND_DOWN | AV_ROUND_PASS_MINMAX));
        }

        /** Time stamps coarser than a sample (ASF counts milliseconds) cannot place a block
            exactly; blocks of a fixed size can only start on their grid, so a position within
            the time stamp's precision of a grid point is that grid point. */
        juce::int64 snapToGrid (juce::int64 position) const
        {
            const double stampInSamples = sampleRate * timeBase.num / (double) timeBase.den;

            if (gridStep <= 0 || stampInSamples <= 1.0)
                return position;

            const auto steps = (juce::int64) std::llround ((double) (position - gridPhase) / gridStep);
            const auto snapped = gridPhase + steps * gridStep;
            return std::abs (snapped - position) <= (juce::int64) std::ceil (stampInSamples) + 1 ? snapped : position;
        }

        juce::int64 forwardDecodeLimit() const
        {
            return juce::jmax (4 * seekPreroll, (juce::int64) sampleRate);
        }

        /** The length the container states, or (when it only guesses from the bit rate, or
            knows nothing) the length found by reading every packet once. */
        juce::int64 findLength()
        {
            auto* stream = format->streams[streamIndex];
            juce::int64 stated = 0;

            if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
                stated = toSamples (stream->duration);
            else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
                stated = av_rescale (format->duration, (int64_t) sampleRate, AV_TIME_BASE);

            if (isPlausibleLength (stated) && format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE)
            {
                // MPEG audio with an encoder header: the stated length counts the encoder's
                // delay (which the decoder drops, and which FFmpeg reports as the start time)
                // and its padding at the end (which it also drops).
                if (startTime > 0 && isAcceptedMpegContainer())
                {
                    const auto skipped = toSamples (startTime);
                    const auto padding = readMpegEncoderPadding (skipped);
                    const auto trimmed = stated - skipped - juce::jmax ((juce::int64) 0, padding - decoderDelay);

                    if (trimmed > 0)
                        return trimmed;
                }

                return stated;
            }

            const auto scanned = scanLength();

            if (scanned > 0)
                return scanned;

            return isPlausibleLength (stated) ? stated : 0;
        }

        /** Compressed audio takes at least a few bytes per second. A length far beyond what
            the file's size can hold comes from damaged headers or time stamps, and would make
            callers reserve memory or draw overviews for days of audio. */
        bool isPlausibleLength (juce::int64 samples) const
        {
            constexpr juce::int64 maxSamplesPerByte = 1000;
            const auto bytes = input->getTotalLength();
            return samples > 0 && (bytes <= 0 || samples <= bytes * maxSamplesPerByte);
        }

        bool isAcceptedMpegContainer() const
        {
            return format->iformat != nullptr && juce::String (format->iformat->name) == "mp3";
        }

        /** The samples an MPEG layer III decoder puts in front of the first encoded sample. */
        static constexpr juce::int64 decoderDelay = 529;

        /** The encoder padding at the end of MPEG audio, read from the encoder header in the
            first frame (LAME or FFmpeg); -1 when there is none or it does not agree with the
            delay that FFmpeg found (skipped, the samples dropped at the start). */
        juce::int64 readMpegEncoderPadding (juce::int64 skipped)
        {
            const auto resume = input->getPosition();
            juce::HeapBlock<uint8_t> head (8192, true);
            juce::int64 offset = 0;
            juce::int64 padding = -1;

            // ID3v2 tags in front of the audio
            for (int tags = 0; tags < 4 && input->setPosition (offset); ++tags)
            {
                uint8_t id3[10] = {};

                if (input->read (id3, 10) != 10 || id3[0] != 'I' || id3[1] != 'D' || id3[2] != '3')
                    break;

                const juce::int64 size = ((id3[6] & 0x7f) << 21) | ((id3[7] & 0x7f) << 14) | ((id3[8] & 0x7f) << 7) | (id3[9] & 0x7f);
                offset += 10 + size + ((id3[5] & 0x10) != 0 ? 10 : 0);
            }

            if (input->setPosition (offset))
            {
                const int got = input->read (head.get(), 8192);
                const auto* h = head.get();

                if (got >= 4 && h[0] == 0xff && (h[1] & 0xe0) == 0xe0 && ((h[1] >> 1) & 3) == 1)
                {
                    const bool mpeg1 = ((h[1] >> 3) & 3) == 3;
                    const bool mono = ((h[3] >> 6) & 3) == 3;
                    int p = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));

                    auto be32 = [h] (int i) { return ((juce::uint32) h[i] << 24) | ((juce::uint32) h[i + 1] << 16) | ((juce::uint32) h[i + 2] << 8) | h[i + 3]; };

                    if (p + 8 <= got && (std::memcmp (h + p, "Xing", 4) == 0 || std::memcmp (h + p, "Info", 4) == 0))
                    {
                        const auto flags = be32 (p + 4);
                        p += 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);

                        if (p + 24 <= got && (std::memcmp (h + p, "LAME", 4) == 0 || std::memcmp (h + p, "Lavf", 4) == 0
                                                || std::memcmp (h + p, "Lavc", 4) == 0))
                        {
                            const auto delays = ((juce::uint32) h[p + 21] << 16) | ((juce::uint32) h[p + 22] << 8) | h[p + 23];
                            const juce::int64 startPad = delays >> 12;

                            if (startPad + decoderDelay == skipped)
                                padding = delays & 0xfff;
                        }
                    }
                }
            }

            input->setPosition (resume);
            return padding;
        }

        juce::int64 scanLength()
        {
            int64_t lastEnd = AV_NOPTS_VALUE;
            int64_t durations = 0;

            for (int idle = 0; idle < maxIdlePackets && av_read_frame (format, packet) >= 0;)
            {
                if (packet->stream_index == streamIndex && packet->duration > 0)
                {
                    durations += packet->duration;

                    if (packet->pts != AV_NOPTS_VALUE)
                        lastEnd = lastEnd == AV_NOPTS_VALUE ? packet->pts + packet->duration
                                                            : std::max (lastEnd, packet->pts + packet->duration);
                    idle = 0;
                }
                else
                {
                    ++idle;
                }

                av_packet_unref (packet);
            }

            if (! rewindDemuxer (startTime))
                return 0;

            // A damaged time stamp or duration can claim far more than the file holds; such a
            // count is left out.
            const auto fromTimestamps = lastEnd != AV_NOPTS_VALUE ? toSamples (lastEnd - startTime) : 0;
            juce::int64 longest = 0;

            for (auto counted : { fromTimestamps, toSamples (durations) })
                if (isPlausibleLength (counted))
                    longest = juce::jmax (longest, counted);

            return longest;
        }

        bool rewindDemuxer (int64_t timestamp)
        {
            resetDecoder();

            if (avformat_seek_file (format, streamIndex, INT64_MIN, timestamp, timestamp, 0) >= 0)
                return true;

            return av_seek_frame (format, streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
        }

        void resetDecoder()
        {
            if (codec != nullptr)
                avcodec_flush_buffers (codec);

            swr_free (&resampler);

            if (packet != nullptr)
                av_packet_unref (packet);

            packetPending = false;
            draining = false;
            endOfStream = false;
            positionKnown = false;
            decodedCount = 0;
        }

        /** Positions the decoder so that the next decoded block starts at or before target;
            tries again from further back when the container lands later than asked. */
        void seekTo (juce::int64 target)
        {
            for (auto preroll = seekPreroll;; preroll *= 8)
            {
                const auto from = juce::jmax ((juce::int64) 0, target - preroll);
                seekFallbackPosition = from;

                // What the decoder gives before the target only brings it up to speed (MPEG
                // audio needs earlier frames to decode one correctly); from the very start
                // everything is real.
                validStart = from > 0 ? target : std::numeric_limits<juce::int64>::min();

                if (! rewindDemuxer (toTimestamp (from)))
                {
                    endOfStream = true;
                    return;
                }

                decodedStart = from;

                if (! decodeNext() || decodedStart <= target || from == 0)
                    return;
            }
        }

        //==============================================================================
        /** Decodes the next block of audio and appends it; false at the end of the data. */
        bool decodeNext()
        {
            for (int idle = 0; idle < maxIdlePackets;)
            {
                const int received = avcodec_receive_frame (codec, frame);

                if (received == 0)
                {
                    const bool gotAudio = appendFrame();
                    av_frame_unref (frame);

                    if (gotAudio)
                        return true;

                    ++idle;
                    continue;
                }

                if (received == AVERROR_EOF || draining)
                {
                    endOfStream = true;
                    return false;
                }

                if (received != AVERROR (EAGAIN))
                    ++idle;   // a block the decoder could not make sense of: go on with the next

                if (! packetPending)
                {
                    if (av_read_frame (format, packet) < 0)
                    {
                        avcodec_send_packet (codec, nullptr);
                        draining = true;
                        continue;
                    }

                    if (packet->stream_index != streamIndex)
                    {
                        av_packet_unref (packet);
                        ++idle;
                        continue;
                    }

                    packetPending = true;
                }

                const int sent = avcodec_send_packet (codec, packet);

                if (sent == AVERROR (EAGAIN))
                {
                    ++idle;   // the decoder wants its output taken first; the packet is sent again
                    continue;
                }

                packetPending = false;
                av_packet_unref (packet);

                if (sent < 0)
                    ++idle;
            }

            endOfStream = true;
            return false;
        }

        /** Converts the decoded frame to planar float and appends it to the decoded samples. */
        bool appendFrame()
        {
            const int n = frame->nb_samples;

            if (n <= 0)
                return false;

            const auto timestamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
            juce::int64 gap = 0;

            if (! positionKnown)
            {
                decodedStart = timestamp != AV_NOPTS_VALUE ? snapToGrid (toSamples (timestamp - startTime)) : seekFallbackPosition;
                decodedCount = 0;
                positionKnown = true;
            }
            else if (timestamp != AV_NOPTS_VALUE)
            {
                // Blocks the decoder dropped leave a hole in the time stamps: fill it with
                // silence, so that later positions agree with what a seek finds.
                const auto expected = decodedStart + decodedCount;
                const auto stamped = toSamples (timestamp - startTime);

                if (stamped - expected > (juce::int64) sampleRate / 100 && stamped - expected <= maxFilledGap)
                    gap = stamped - expected;
            }

            if (gridStep > 0)
            {
                // A short block before the last one breaks the grid.
                if (offGridBlockSeen)
                    gridStep = 0;
                else
                    offGridBlockSeen = n % gridStep != 0;
            }

            const bool direct = frame->sample_rate == (int) sampleRate
                             && frame->ch_layout.nb_channels == channelCount
                             && (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT);

            const int maxOut = direct ? n : prepareResampler();

            if (maxOut < 0)
                return false;

            makeRoom ((int) gap + juce::jmax (maxOut, n));

            for (int c = 0; c < channelCount; ++c)
                juce::FloatVectorOperations::clear (decoded.getWritePointer (c, decodedCount), (int) gap);

            decodedCount += (int) gap;

            if (direct && frame->format == AV_SAMPLE_FMT_FLTP)
            {
                for (int c = 0; c < channelCount; ++c)
                    juce::FloatVectorOperations::copy (decoded.getWritePointer (c, decodedCount),
                                                       reinterpret_cast<const float*> (frame->extended_data[c]), n);
                decodedCount += n;
                return true;
            }

            if (direct)
            {
                auto* interleaved = reinterpret_cast<const float*> (frame->extended_data[0]);

                for (int c = 0; c < channelCount; ++c)
                {
                    auto* dest = decoded.getWritePointer (c, decodedCount);

                    for (int i = 0; i < n; ++i)
                        dest[i] = interleaved[i * channelCount + c];
                }

                decodedCount += n;
                return true;
            }

            uint8_t* outputs[maxChannels];

            for (int c = 0; c < channelCount; ++c)
                outputs[c] = reinterpret_cast<uint8_t*> (decoded.getWritePointer (c, decodedCount));

            const int made = resampler != nullptr
                               ? swr_convert (resampler, outputs, maxOut, (const uint8_t**) frame->extended_data, n)
                               : -1;

            if (made < 0)
            {
                // A block that cannot be converted keeps its place as silence.
                for (int c = 0; c < channelCount; ++c)
                    juce::FloatVectorOperations::clear (decoded.getWritePointer (c, decodedCount), n);

                decodedCount += n;
                return true;
            }

            decodedCount += made;
            return made > 0;
        }

        /** Makes the converter fit the frame's layout; answers the most samples it can give
            for the frame, or -1 when the frame cannot be converted. */
        int prepareResampler()
        {
            const int inChannels = frame->ch_layout.nb_channels;

            if (inChannels <= 0 || inChannels > maxChannels || frame->sample_rate <= 0 || frame->sample_rate > maxSampleRate)
                return frame->nb_samples;   // converted as silence

            if (resampler == nullptr || inChannels != resamplerChannels
                 || frame->format != resamplerFormat || frame->sample_rate != resamplerRate)
            {
                swr_free (&resampler);

                AVChannelLayout in {}, out {};

                if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || inChannels == channelCount)
                    av_channel_layout_default (&in, inChannels);
                else
                    av_channel_layout_copy (&in, &frame->ch_layout);

                av_channel_layout_default (&out, channelCount);

                if (swr_alloc_set_opts2 (&resampler, &out, AV_SAMPLE_FMT_FLTP, (int) sampleRate,
                                         &in, (AVSampleFormat) frame->format, frame->sample_rate, 0, nullptr) < 0
                     || swr_init (resampler) < 0)
                    swr_free (&resampler);

                av_channel_layout_uninit (&in);
                av_channel_layout_uninit (&out);

                resamplerChannels = inChannels;
                resamplerFormat = frame->format;
                resamplerRate = frame->sample_rate;
            }

            if (resampler == nullptr)
                return frame->nb_samples;

            return juce::jmax (frame->nb_samples, swr_get_out_samples (resampler, frame->nb_samples));
        }

        /** Makes space for count more samples, dropping all but the newest history. */
        void makeRoom (int count)
        {
            if (decodedCount + count <= decoded.getNumSamples())
                return;

            if (decodedCount > historySamples)
            {
                const int drop = decodedCount - historySamples;

                for (int c = 0; c < channelCount; ++c)
                {
                    auto* data = decoded.getWritePointer (c);
                    std::memmove (data, data + drop, (size_t) historySamples * sizeof (float));
                }

                decodedStart += drop;
                decodedCount = historySamples;
            }

            if (decodedCount + count > decoded.getNumSamples())
                decoded.setSize (channelCount, decodedCount + count + historySamples, true, false, true);
        }

        void copyOut (int* const* destChannels, int numDestChannels, int destOffset, int sourceIndex, int n) const
        {
            for (int c = 0; c < numDestChannels; ++c)
            {
                if (auto* dest = reinterpret_cast<float*> (destChannels[c]))
                {
                    if (c < channelCount)
                        juce::FloatVectorOperations::copy (dest + destOffset, decoded.getReadPointer (c, sourceIndex), n);
                    else
                        juce::FloatVectorOperations::clear (dest + destOffset, n);
                }
            }
        }

        static void clear (int* const* destChannels, int numDestChannels, int destOffset, int n)
        {
            for (int c = 0; c < numDestChannels; ++c)
                if (auto* dest = reinterpret_cast<float*> (destChannels[c]))
                    juce::FloatVectorOperations::clear (dest + destOffset, n);
        }

        //==============================================================================
        AVIOContext* io = nullptr;
        AVFormatContext* format = nullptr;
        AVCodecContext* codec = nullptr;
        SwrContext* resampler = nullptr;
        AVFrame* frame = nullptr;
        AVPacket* packet = nullptr;

        int streamIndex = -1;
        int channelCount = 0;
        AVRational timeBase { 0, 1 };
        int64_t startTime = 0;

        int resamplerChannels = 0, resamplerFormat = -1, resamplerRate = 0;

        juce::AudioBuffer<float> decoded;     // decoded samples, the first at decodedStart
        juce::int64 decodedStart = 0;
        int decodedCount = 0;
        juce::int64 validStart = std::numeric_limits<juce::int64>::min();   // decoded samples before it are not served
        bool positionKnown = false;
        bool draining = false;
        bool packetPending = false;
        bool endOfStream = false;
        juce::int64 seekFallbackPosition = 0;
        juce::int64 leadingSilence = 0; // positions before the first decoded sample
        juce::int64 gridPhase = 0;      // a position where a block of the fixed size starts
        int gridStep = 0;               // the fixed block size, 0 when blocks vary
        bool offGridBlockSeen = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFmpegAudioReader)
    };
}

//==============================================================================
FFmpegAudioFormat::FFmpegAudioFormat()
    : juce::AudioFormat (AudioFormatManagerEx::windowsMediaFormatName,
                         juce::StringArray { ".mp3", ".wmv", ".asf", ".wm", ".wma" })
{
}

FFmpegAudioFormat::~FFmpegAudioFormat() = default;

juce::Array<int> FFmpegAudioFormat::getPossibleSampleRates()
{
    return { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000 };
}

juce::Array<int> FFmpegAudioFormat::getPossibleBitDepths()
{
    return { 16, 24, 32 };
}

juce::AudioFormatReader* FFmpegAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                             bool deleteStreamIfOpeningFails)
{
    if (sourceStream == nullptr)
        return nullptr;

    auto reader = std::make_unique<FFmpegAudioReader> (sourceStream);

    if (reader->open())
        return reader.release();

    if (! deleteStreamIfOpeningFails)
        reader->releaseInput();

    return nullptr;
}

juce::AudioFormatWriter* FFmpegAudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                             const juce::StringPairArray&, int)
{
    return nullptr;
}

#endif
