// SPDX-License-Identifier: Zlib
#include "ogg_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <memory>

namespace {

// Any fixed number does: an Ogg stream's serial only tells it from others chained with
// it, and a random one would make every build's file differ.
constexpr int kSerialNumber = 0x4b524d42;  // "KRMB"
// Samples handed to the encoder at a time.
constexpr int kChunk = 4096;

// libvorbis's and libogg's encoding state, cleared in the order it was set up.
class Encoder {
public:
    Encoder()
    {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~Encoder()
    {
        if (streaming_) ogg_stream_clear(&stream_);
        if (analysing_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Sets up a mono stream at rate, averaging bitrate bits a second, with the title;
    // false when libvorbis has no setting for the two.
    bool Start(int rate, long bitrate, const std::string& title)
    {
        if (vorbis_encode_init(&info_, 1, rate, -1, bitrate, -1) != 0) return false;
        vorbis_comment_add_tag(&comment_, "TITLE", title.c_str());
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        analysing_ = true;
        ogg_stream_init(&stream_, kSerialNumber);
        streaming_ = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The audio starts on a page of its own, as the format asks.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page)) Append(page);
        return true;
    }

    // Encodes count samples (none: the end of the stream) and appends the pages ready.
    void Write(const std::int16_t* samples, int count)
    {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, count);
            for (int i = 0; i < count; ++i) buffer[0][i] = samples[i] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp_, count);
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page)) Append(page);
            }
        }
        if (count == 0)
            while (ogg_stream_flush(&stream_, &page)) Append(page);
    }

    const std::string& Bytes() const { return bytes_; }

private:
    void Append(const ogg_page& page)
    {
        bytes_.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        bytes_.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool analysing_ = false;
    bool streaming_ = false;
    std::string bytes_;
};

}  // namespace

std::string OggVorbisBytes(const std::vector<std::int16_t>& samples, int rate, long bitrate,
                           const std::string& title)
{
    auto encoder = std::make_unique<Encoder>();
    if (!encoder->Start(rate, bitrate, title)) return "";
    for (size_t at = 0; at < samples.size(); at += kChunk)
        encoder->Write(samples.data() + at, static_cast<int>(std::min<size_t>(kChunk, samples.size() - at)));
    encoder->Write(nullptr, 0);
    return encoder->Bytes();
}
