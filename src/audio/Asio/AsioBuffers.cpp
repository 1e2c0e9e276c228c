/*
 * Lays out the driver's buffers for the routed host channels and moves samples between them and
 * the host's frame state. CreateBuffers must run first: it fills bufferInfos_ with inputs and then
 * outputs, records the host channel and channel-info index of each, resets one stream per buffer
 * and hands the list to the library. OnBufferSwitch then points the streams at the current half.
 * ReadInputFrame and WriteOutputFrame step them one host frame at a time through the converter
 * that SelectConverters published.
 */
#include "TASIO.h"

#include <algorithm>
#include <cstring>

// Searches downward from the highest channel and returns the first one that neither used channel
// takes, or -1 when none is left; with 8 channels and used {7, -1} it gives 6.
int TASIO::PaddingChannel(int channels, int used0, int used1) const
{
    for (int channel = channels - 1; channel >= 0; --channel)
        if (channel != used0 && channel != used1)
            return channel;
    return -1;
}

// The driver gets its buffers in pairs: an odd count per direction is padded
// with the highest free driver channel, whose samples are never used. A
// driver with a single channel in a direction gets it alone.
int TASIO::CreateBuffers()
{
    // k indexes bufferInfos_ across both directions: inputs, their padding, then outputs and their
    // padding.
    int k = 0;
    int used[2] = {-1, -1};
    for (int c = 0; c < kHostChannels; ++c)
        if (routing_.inputActive[c]) {
            bufferInfos_[k] = {1, routing_.inputMap[c], {nullptr, nullptr}};
            used[k++] = routing_.inputMap[c];
        }
    activeInputs_ = k;
    if (k % 2 == 1) {
        const int pad = PaddingChannel(GetInputChannels(), used[0], used[1]);
        if (pad >= 0)
            bufferInfos_[k++] = {1, pad, {nullptr, nullptr}};
    }
    // activeInputs_ counts routed inputs only, while inputBuffers_ adds the padding; outputs begin
    // at index inputBuffers_.
    inputBuffers_ = k;
    used[0] = used[1] = -1;
    for (int c = 0; c < kHostChannels; ++c)
        if (routing_.outputActive[c]) {
            bufferInfos_[k] = {0, routing_.outputMap[c], {nullptr, nullptr}};
            used[k - inputBuffers_] = routing_.outputMap[c];
            ++k;
        }
    activeOutputs_ = k - inputBuffers_;
    if (activeOutputs_ % 2 == 1) {
        const int pad = PaddingChannel(GetOutputChannels(), used[0], used[1]);
        if (pad >= 0)
            bufferInfos_[k++] = {0, pad, {nullptr, nullptr}};
    }
    bufferCount_ = k;
    // inputHost_ and outputHost_ give the host channel behind each routed stream in stream order.
    // infoIndex_ gives its entry in the channel-info table, where outputs follow the driver's
    // inputs.
    int j = 0;
    for (int c = 0; c < kHostChannels; ++c)
        if (routing_.inputActive[c]) {
            inputHost_[j] = c;
            infoIndex_[j++] = routing_.inputMap[c];
        }
    int m = 0;
    for (int c = 0; c < kHostChannels; ++c)
        if (routing_.outputActive[c]) {
            outputHost_[m] = c;
            infoIndex_[inputBuffers_ + m++] = GetInputChannels() + routing_.outputMap[c];
        }
    for (int i = 0; i < k; ++i) {
        const int info = bufferInfos_[i].isInput ? int(bufferInfos_[i].channelNum)
                                                 : GetInputChannels() + int(bufferInfos_[i].channelNum);
        // Each stream is reset to its default state; without channel infos it gets no codec, and
        // the frame methods then skip it.
        streams_[i] = TAsioStream {};
        streams_[i].codec = channelInfos_ ? CodecFor(channelInfos_[info].type) : nullptr;
    }
    // With no routed channel the library is not called.
    lastResult_ =
        k > 0 ? asio::Library().CreateBuffers(bufferInfos_, k, bufferSize_, &callbacks_, &data_) : kNoActiveChannels;
    return lastResult_;
}

void TASIO::ClearOutputHalf(int half)
{
    // Zeroes every output half, padding included, as frames times the codec's sample size: 256
    // frames of 4 bytes clear 1024.
    for (int i = inputBuffers_; i < bufferCount_; ++i)
        if (streams_[i].codec && bufferInfos_[i].buffers[half])
            std::memset(
                bufferInfos_[i].buffers[half], 0, std::size_t(bufferSize_) * std::size_t(streams_[i].codec->bytes));
}

// The driver's thread: nothing here allocates, waits or reports.
void TASIO::OnBufferSwitch(int half)
{
    for (int i = 0; i < inputBuffers_ + activeOutputs_; ++i) {
        streams_[i].at = static_cast<unsigned char*>(bufferInfos_[i].buffers[half]);
        streams_[i].phase = 0;
    }
    // A host input without a driver channel reads silence, not what it had.
    for (int c = 0; c < kHostChannels; ++c)
        if (!routing_.inputActive[c])
            inputState_.pairs[0].values[c] = 0.0f;
    ClearOutputHalf(half);
    // A stop sets the counter meanwhile; the exchange then leaves it alone.
    int skip = skip_.load(std::memory_order_acquire);
    // A positive counter drops this block and counts down, zero processes it, and a negative one
    // does neither, so the cleared output stays silent.
    if (skip > 0)
        skip_.compare_exchange_strong(skip, skip - 1, std::memory_order_acq_rel);
    else if (skip == 0)
        ProcessBlock(blockFrames_.load(std::memory_order_relaxed));
    if (outputReady_)
        asio::Library().OutputReady();
}

void TASIO::SelectConverters()
{
    // A factor without a converter keeps the one stored before.
    if (const TRateConverter* converter = RateConverterFor(RateFactor()))
        converter_.store(converter, std::memory_order_release);
}

void TASIO::ReadInputFrame(TFrameState& state)
{
    const TRateConverter* converter = converter_.load(std::memory_order_acquire);
    for (int j = 0; j < activeInputs_; ++j) {
        const int c = inputHost_[j];
        TAsioStream& stream = streams_[j];
        if (!routing_.inputEnabled[c] || !stream.codec)
            continue;
        const float y = converter->read(stream);
        state.pairs[0].values[c] = y;
        // The peak meter is picked by the low bit of the channel-info index: even indexes go to 0,
        // odd ones to 1.
        inputPeaks_[infoIndex_[j] & 1].Track(y);
    }
}

void TASIO::WriteOutputFrame(TFrameState& state)
{
    const TRateConverter* converter = converter_.load(std::memory_order_acquire);
    const TFramePair& pair = state.pairs[0];
    for (int m = 0; m < activeOutputs_; ++m) {
        const int c = outputHost_[m];
        TAsioStream& stream = streams_[inputBuffers_ + m];
        if (!routing_.outputEnabled[c])
            continue;
        // Host channel 0 takes the left gain and every other channel the right; 0.8 times 1.5
        // gives 1.2, which is clamped to 1.0. The peak is tracked even for a stream without a
        // codec.
        const float v = std::clamp(pair.values[0] * (c == 0 ? *pair.left : *pair.right), -1.0f, 1.0f);
        outputPeaks_[infoIndex_[inputBuffers_ + m] & 1].Track(v);
        if (stream.codec)
            converter->write(stream, stream.codec->number(v));
    }
}
