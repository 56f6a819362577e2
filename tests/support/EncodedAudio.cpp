/*
 * Makes audio files that hold one known sine per channel and measures decoded samples, so that a
 * test can compare what comes back with what went in. SineFile::valueAt is the common source of
 * samples for the FFmpeg path, which encodes frame by frame, and for the JUCE path, which fills a
 * whole buffer first. The FFmpeg path picks a codec and its container together, opens codec, file
 * and header in that order, then feeds frames, flushes and writes the trailer. The two estimate
 * functions work on plain sample arrays and need neither path.
 */
#include "EncodedAudio.h"

#if JUCE_LINUX || JUCE_BSD

#include <cmath>

// The FFmpeg headers are plain C and declare no linkage of their own, so without this block the
// linker would look for C++ names.
extern "C"
{
   #include <libavformat/avformat.h>
   #include <libavcodec/avcodec.h>
   #include <libavutil/channel_layout.h>
   #include <libavutil/opt.h>
}

namespace testing_support
{
    float SineFile::valueAt (int channel, int i) const
    {
        // A channel beyond the list uses the last frequency: channel 5 of { 440, 1000 } gives 1000
        // Hz.
        const double f = frequencies[juce::jlimit (0, frequencies.size() - 1, channel)];
        // At 1000 Hz and 44100 samples a second, sample 11 lies about a quarter period in, so with
        // amplitude 0.5 it is close to 0.5.
        return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * f * i / sampleRate);
    }

    namespace
    {
        // Codec, container and extension belong together and are chosen as one; a null codec means
        // that no encoder was found.
        struct EncoderChoice
        {
            const AVCodec* codec = nullptr;
            const char* muxer = nullptr;
            const char* extension = nullptr;
        };

        EncoderChoice windowsMediaEncoder()
        {
            if (auto* wma = avcodec_find_encoder (AV_CODEC_ID_WMAV2))
                return { wma, "asf", ".wma" };

            return {};
        }

        EncoderChoice chooseEncoder()
        {
            if (auto* mp3 = avcodec_find_encoder_by_name ("libmp3lame"))
                return { mp3, "mp3", ".mp3" };

            return windowsMediaEncoder();
        }

        // Takes the first format in the codec's own list that fillFrame can write. A codec without
        // a list gets planar float, and AV_SAMPLE_FMT_NONE tells the caller that nothing fits. A
        // format added here needs its case in fillFrame too, or its frames would be left unfilled.
        AVSampleFormat chooseSampleFormat (const AVCodec* codec)
        {
            if (codec->sample_fmts == nullptr)
                return AV_SAMPLE_FMT_FLTP;

            for (auto* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
                if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT
                     || *f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S32P)
                    return *f;

            return AV_SAMPLE_FMT_NONE;
        }

        // Writes count samples of the sine from firstSample on and fills the rest of the frame
        // with silence, which matters when the encoder accepts only full frames.
        void fillFrame (AVFrame* frame, const SineFile& wanted, int channels, int firstSample, int count)
        {
            const auto fmt = (AVSampleFormat) frame->format;

            for (int i = 0; i < frame->nb_samples; ++i)
            {
                for (int c = 0; c < channels; ++c)
                {
                    const float v = i < count ? wanted.valueAt (c, firstSample + i) : 0.0f;

                    // Planar formats have one plane per channel; the others hold all channels in
                    // plane 0, so with two channels sample 3 of channel 1 is at 3 * 2 + 1 = 7.
                    switch ((int) fmt)
                    {
                        case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*> (frame->data[c])[i] = v; break;
                        case AV_SAMPLE_FMT_FLT:  reinterpret_cast<float*> (frame->data[0])[i * channels + c] = v; break;
                        case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*> (frame->data[c])[i] = (int16_t) std::lrint (v * 32767.0f); break;
                        case AV_SAMPLE_FMT_S16:  reinterpret_cast<int16_t*> (frame->data[0])[i * channels + c] = (int16_t) std::lrint (v * 32767.0f); break;
                        // The factor lies a little below 2^31, so that a sample of 1.0 still fits
                        // into an int32_t.
                        case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*> (frame->data[c])[i] = (int32_t) std::lrint (v * 2147483392.0); break;
                        default: break;
                    }
                }
            }
        }

        // Owns the FFmpeg objects of one encoding, so that each early return of
        // writeCompressedSine frees whatever exists by then. The pointers start as null, which the
        // FFmpeg free functions accept.
        struct Encoding
        {
            ~Encoding()
            {
                av_packet_free (&packet);
                av_frame_free (&frame);
                avcodec_free_context (&codec);

                if (output != nullptr)
                {
                    // The file has to be closed before its context is freed, as the context holds
                    // the only pointer to it. After a successful run pb is already null.
                    if (output->pb != nullptr)
                        avio_closep (&output->pb);

                    avformat_free_context (output);
                }
            }

            bool drain (AVStream* stream)
            {
                for (;;)
                {
                    const int r = avcodec_receive_packet (codec, packet);

                    // EAGAIN means that the encoder wants another frame first, and EOF that it has
                    // been flushed; both are a normal end of this round.
                    if (r == AVERROR (EAGAIN) || r == AVERROR_EOF)
                        return true;

                    if (r < 0)
                        return false;

                    // The encoder counts time in samples, but the muxer may have chosen another
                    // unit when it wrote the header. With a stream in milliseconds, 44100 at 44100
                    // Hz becomes 1000.
                    av_packet_rescale_ts (packet, codec->time_base, stream->time_base);
                    packet->stream_index = stream->index;

                    // This call takes over the packet's data and leaves the packet blank, so the
                    // same one serves the next round.
                    if (av_interleaved_write_frame (output, packet) < 0)
                        return false;
                }
            }

            AVFormatContext* output = nullptr;
            AVCodecContext* codec = nullptr;
            AVFrame* frame = nullptr;
            AVPacket* packet = nullptr;
        };
    }

    juce::String compressedTestExtension()
    {
        return juce::String::fromUTF8 (chooseEncoder().extension != nullptr ? chooseEncoder().extension : "");
    }

    juce::File writeCompressedSine (const juce::File& folder, const juce::String& baseName,
                                    const SineFile& wanted, juce::String* errorMessage)
    {
        auto fail = [errorMessage] (const char* why)
        {
            if (errorMessage != nullptr)
                *errorMessage = why;

            return juce::File();
        };

        const auto choice = wanted.windowsMediaAudio ? windowsMediaEncoder() : chooseEncoder();

        if (choice.codec == nullptr)
            return fail (wanted.windowsMediaAudio ? "no WMA encoder in FFmpeg" : "no MP3 or WMA encoder in FFmpeg");

        const int channels = wanted.frequencies.size();
        const auto file = folder.getChildFile (baseName + choice.extension);
        // An old file of this name goes first, so that a failed run cannot leave it to be taken
        // for the new one.
        file.deleteFile();

        Encoding e;

        if (avformat_alloc_output_context2 (&e.output, nullptr, choice.muxer, file.getFullPathName().toRawUTF8()) < 0)
            return fail ("no muxer");

        auto* stream = avformat_new_stream (e.output, nullptr);
        e.codec = avcodec_alloc_context3 (choice.codec);

        if (stream == nullptr || e.codec == nullptr)
            return fail ("out of memory");

        e.codec->sample_rate = wanted.sampleRate;
        av_channel_layout_default (&e.codec->ch_layout, channels);
        e.codec->sample_fmt = chooseSampleFormat (choice.codec);
        // With a time base of one sample, the pts of a frame is simply the index of its first
        // sample.
        e.codec->time_base = { 1, wanted.sampleRate };

        if (e.codec->sample_fmt == AV_SAMPLE_FMT_NONE)
            return fail ("no usable sample format");

        if (wanted.variableBitRate)
        {
            // Variable bit rate is asked for by quality instead of bit_rate; global_quality is in
            // lambda units, hence the factor.
            e.codec->flags |= AV_CODEC_FLAG_QSCALE;
            e.codec->global_quality = FF_QP2LAMBDA * 4;
        }
        else
        {
            e.codec->bit_rate = 64000 * channels;
        }

        // Some containers keep the codec's set-up data in their own header. The encoder must know
        // this before avcodec_open2, as it prepares that data while opening.
        if (e.output->oformat->flags & AVFMT_GLOBALHEADER)
            e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

        if (avcodec_open2 (e.codec, choice.codec, nullptr) < 0
             || avcodec_parameters_from_context (stream->codecpar, e.codec) < 0)
            return fail ("encoder did not open");

        // Only a wish: avformat_write_header may replace it, which is why drain reads the stream's
        // time base anew for each packet.
        stream->time_base = e.codec->time_base;

        if (avio_open (&e.output->pb, file.getFullPathName().toRawUTF8(), AVIO_FLAG_WRITE) < 0)
            return fail ("cannot write the file");

        AVDictionary* options = nullptr;

        // The option belongs to the MP3 muxer. Without that header a reader is not told the length
        // and has to find it in another way.
        if (! wanted.writeLengthHeader)
            av_dict_set (&options, "write_xing", "0", 0);

        const int headerResult = avformat_write_header (e.output, &options);
        // avformat_write_header leaves the options it did not use in the dictionary, so it is
        // freed whether the header was written or not.
        av_dict_free (&options);

        if (headerResult < 0)
            return fail ("header not written");

        e.frame = av_frame_alloc();
        e.packet = av_packet_alloc();

        // Tells whether the last frame may be short. With 1152 samples a frame, 44100 samples make
        // 38 full frames and 324 left over; the last frame then has 324 samples, or else 1152 with
        // 828 of them silent.
        const bool smallLast = (choice.codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
        // Encoders that take frames of any size report 0, and 1024 is used for them.
        const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1024;

        for (int done = 0; done < wanted.numSamples;)
        {
            const int count = std::min (frameSize, wanted.numSamples - done);

            // The encoder may still hold the previous buffer, so each round lets go of it and gets
            // a new one. This also clears the frame's fields, so format, rate, size and layout are
            // set again.
            av_frame_unref (e.frame);
            e.frame->format = e.codec->sample_fmt;
            e.frame->sample_rate = wanted.sampleRate;
            e.frame->nb_samples = smallLast ? count : frameSize;
            av_channel_layout_copy (&e.frame->ch_layout, &e.codec->ch_layout);

            if (av_frame_get_buffer (e.frame, 0) < 0)
                return fail ("out of memory");

            fillFrame (e.frame, wanted, channels, done, count);
            e.frame->pts = done;

            if (avcodec_send_frame (e.codec, e.frame) < 0 || ! e.drain (stream))
                return fail ("encoding failed");

            done += count;
        }

        // A null frame tells the encoder that no more input comes, so that drain gets the packets
        // it still holds back. The trailer may only follow after the last packet.
        if (avcodec_send_frame (e.codec, nullptr) < 0 || ! e.drain (stream)
             || av_write_trailer (e.output) < 0)
            return fail ("finishing the file failed");

        // Closed here, so that the data has left FFmpeg's buffer before the caller opens the file.
        avio_closep (&e.output->pb);
        return file;
    }

    bool writeSine (juce::AudioFormat& format, const juce::File& file, const SineFile& wanted, int bitsPerSample, int quality)
    {
        file.deleteFile();
        const int channels = wanted.frequencies.size();
        juce::AudioBuffer<float> buffer (channels, wanted.numSamples);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < wanted.numSamples; ++i)
                buffer.setSample (c, i, wanted.valueAt (c, i));

        std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());

        if (out == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (out.get(), wanted.sampleRate,
                                                                                 (unsigned int) channels, bitsPerSample, {}, quality));
        if (writer == nullptr)
            return false;

        // A writer that was created owns the stream and deletes it, so our pointer must let go.
        // When there is no writer the stream is still ours, which is why this comes after the
        // check.
        out.release();
        return writer->writeFromAudioSampleBuffer (buffer, 0, wanted.numSamples);
    }

    bool writeWavSine (const juce::File& file, const SineFile& wanted)
    {
        juce::WavAudioFormat wav;
        return writeSine (wav, file, wanted, 16, 0);
    }

    // Counts whole periods between the first and the last upward zero crossing. Crossings at 100,
    // 200 and 300 are two periods in 200 samples, which at 44100 Hz gives 2 * 44100 / 200 = 441
    // Hz. Part periods at either end are ignored, and fewer than two crossings give 0.
    double estimateFrequency (const float* samples, int numSamples, double sampleRate)
    {
        int first = -1, last = -1, crossings = 0;

        for (int i = 1; i < numSamples; ++i)
        {
            if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            {
                if (first < 0)
                    first = i;
                else
                    ++crossings;

                last = i;
            }
        }

        if (crossings == 0)
            return 0.0;

        return crossings * sampleRate / (double) (last - first);
    }

    // The mean square of a sine is half the square of its peak: amplitude 0.5 has a mean of 0.125,
    // and the root of 2 * 0.125 is 0.5 again. This holds for whole periods, and nearly so for
    // many. No samples give 0.
    double estimateSineAmplitude (const float* samples, int numSamples)
    {
        double sum = 0.0;

        for (int i = 0; i < numSamples; ++i)
            sum += (double) samples[i] * samples[i];

        return numSamples > 0 ? std::sqrt (2.0 * sum / numSamples) : 0.0;
    }
}

#endif
