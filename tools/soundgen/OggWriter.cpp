/*
 * Turns float sample buffers into an Ogg Vorbis file and reads such a file back into one buffer
 * per channel. Encoding passes samples through a chain: analysis buffer, blocks, packets, pages,
 * then the file. Each stage may hold data back, so it is drained in a nested loop until it has
 * nothing ready. Failures that are detected surface as std::runtime_error.
 */
#include "OggWriter.h"

#include <cstdio>
#include <stdexcept>

#include <vorbis/vorbisenc.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "Dsp.h"

namespace Soundgen {

namespace {

void WritePage(std::FILE* f, const ogg_page& page) {
    if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<std::size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, f) != static_cast<std::size_t>(page.body_len))
        throw std::runtime_error("write failed");
}

}  // namespace

void WriteOggVorbis(const std::string& path, const std::vector<const std::vector<float>*>& channels,
                    float quality) {
    const int nch = static_cast<int>(channels.size());
    if (nch < 1 || nch > 2) throw std::runtime_error(path + ": one or two channels");
    // The first channel sets the frame count; the copy loop reads the same range from the second,
    // which must be as long.
    const std::size_t frames = channels[0]->size();

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, nch, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error(path + ": encoder refused the settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "nabtopia soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4E414254);  // fixed serial: same input, same bytes

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error(path + ": cannot create");
    ogg_packet header, comments, codebooks;
    // The three header packets must come first and in this order. Flushing them ends their last
    // page early, so audio starts on a fresh page, as the format requires.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) WritePage(f, page);

    constexpr std::size_t kChunk = 4096;
    bool eos = false;
    std::size_t done = 0;
    while (!eos) {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass gets 0.
        std::size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            // Writing zero samples tells the encoder the input is over, letting it release its
            // last blocks and mark the final packet. The page carrying that mark ends the outer
            // loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int c = 0; c < nch; ++c)
                for (std::size_t i = 0; i < n; ++i) buffer[c][i] = (*channels[c])[done + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        // Blocks overlap and need lookahead, so a chunk may yield none or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is passed here because packets come out of the bitrate stage below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    WritePage(f, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    std::fclose(f);
    // Teardown runs opposite to setup; vi goes last because the dsp state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

std::vector<std::vector<float>> ReadOggVorbis(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error(path + ": cannot decode");
    int nch = ov_info(&vf, -1)->channels;
    std::vector<std::vector<float>> out(static_cast<std::size_t>(nch));
    for (;;) {
        float** pcm;
        int link;
        // Returns frames per channel, at most 4096. The decoder owns pcm and reuses it, so the
        // samples are copied out before the next read.
        long got = ov_read_float(&vf, &pcm, 4096, &link);
        if (got <= 0) {
            // A hole is a gap in the data: decoding carries on after it. Other negative codes stop
            // the read, and 0 is the normal end.
            if (got < 0 && got != OV_HOLE) {
                ov_clear(&vf);
                throw std::runtime_error(path + ": corrupt");
            }
            if (got == 0) break;
            continue;
        }
        for (int c = 0; c < nch; ++c) out[c].insert(out[c].end(), pcm[c], pcm[c] + got);
    }
    ov_clear(&vf);
    return out;
}

}  // namespace Soundgen
