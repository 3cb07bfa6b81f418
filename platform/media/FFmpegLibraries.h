#pragma once
// FFmpegLibraries: FFmpeg's decoding functions, opened the first time media is
// played. Linked directly, FFmpeg's libraries and the hundred codec, network
// and crypto libraries they need were loaded, relocated and initialised by
// every process of the engine, media or not: most of a short process's start-up
// time. Opened here with dlopen by the sonames of the headers the engine is
// compiled against, they load only into processes that open media.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace quv {
namespace media {

// The functions the media graph calls, each library's in turn.
#define QUV_FFMPEG_AVUTIL(F)                                                                                        \
    F(av_strerror) F(av_rescale_q) F(av_rescale) F(av_frame_alloc) F(av_frame_free) F(av_frame_unref)             \
        F(av_pix_fmt_desc_get) F(av_channel_layout_default)
#define QUV_FFMPEG_SWRESAMPLE(F) F(swr_alloc_set_opts2) F(swr_init) F(swr_free) F(swr_convert) F(swr_get_out_samples)
#define QUV_FFMPEG_SWSCALE(F) F(sws_getContext) F(sws_scale) F(sws_freeContext)
#define QUV_FFMPEG_AVCODEC(F)                                                                                       \
    F(avcodec_find_decoder) F(avcodec_alloc_context3) F(avcodec_free_context) F(avcodec_parameters_to_context)     \
        F(avcodec_open2) F(avcodec_send_packet) F(avcodec_receive_frame) F(avcodec_flush_buffers)                  \
            F(av_packet_alloc) F(av_packet_free) F(av_packet_unref)
#define QUV_FFMPEG_AVFORMAT(F)                                                                                      \
    F(avformat_open_input) F(avformat_find_stream_info) F(avformat_close_input) F(av_find_best_stream)             \
        F(av_read_frame) F(av_seek_frame)

struct FFmpegLibraries
{
#define QUV_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    QUV_FFMPEG_AVUTIL(QUV_FFMPEG_POINTER)
    QUV_FFMPEG_SWRESAMPLE(QUV_FFMPEG_POINTER)
    QUV_FFMPEG_SWSCALE(QUV_FFMPEG_POINTER)
    QUV_FFMPEG_AVCODEC(QUV_FFMPEG_POINTER)
    QUV_FFMPEG_AVFORMAT(QUV_FFMPEG_POINTER)
#undef QUV_FFMPEG_POINTER
};

// The functions, opened on the first call (from any thread); null when a
// library or one of its functions is missing, for the life of the process.
const FFmpegLibraries* ffmpegLibraries();

// Why ffmpegLibraries() gave null (the loader's own text); empty otherwise.
std::string ffmpegLoadError();

} // namespace media
} // namespace quv
