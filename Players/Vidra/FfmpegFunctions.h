#pragma once
// The names of the FFmpeg functions the binding looks up, with no FFmpeg header: the
// binding's table is built from these lists, and so are the stand-in libraries of its tests.

// X(name, required) per library, in binding order. The 5.1 series removed the 4.x decode,
// packet and picture helpers; their successors are bound in their place.
// clang-format off
#define KV_FF_AVCODEC(X)                      \
    X(avcodec_find_decoder, true)             \
    X(avcodec_alloc_context3, true)           \
    X(avcodec_free_context, true)             \
    X(avcodec_parameters_to_context, true)    \
    X(avcodec_open2, true)                    \
    X(avcodec_flush_buffers, true)            \
    X(avcodec_send_packet, true)              \
    X(avcodec_receive_frame, true)            \
    X(av_packet_alloc, true)                  \
    X(av_packet_free, true)                   \
    X(av_packet_unref, true)                  \
    X(av_packet_make_refcounted, true)        \
    X(av_packet_move_ref, true)

// avformat_free_context, avformat_seek_file and avio_size are bound but never called.
#define KV_FF_AVFORMAT(X)                     \
    X(avformat_alloc_context, true)           \
    X(avformat_free_context, true)            \
    X(avformat_open_input, true)              \
    X(avformat_find_stream_info, true)        \
    X(avformat_new_stream, true)              \
    X(avformat_close_input, true)             \
    X(avformat_seek_file, true)               \
    X(av_probe_input_buffer, true)            \
    X(av_read_play, true)                     \
    X(av_read_pause, true)                    \
    X(av_read_frame, true)                    \
    X(av_seek_frame, true)                    \
    X(avio_alloc_context, true)               \
    X(avio_context_free, true)                \
    X(avio_size, true)

#define KV_FF_SWRESAMPLE(X)                   \
    X(swr_alloc, true)                        \
    X(swr_alloc_set_opts2, true)              \
    X(swr_init, true)                         \
    X(swr_free, true)                         \
    X(swr_convert, true)

// av_gettime and av_usleep are looked up but not required; they and
// av_samples_get_buffer_size are never called.
#define KV_FF_AVUTIL(X)                       \
    X(av_gettime, false)                      \
    X(av_usleep, false)                       \
    X(av_freep, true)                         \
    X(av_frame_unref, true)                   \
    X(av_frame_free, true)                    \
    X(av_frame_alloc, true)                   \
    X(av_frame_ref, true)                     \
    X(av_frame_move_ref, true)                \
    X(av_free, true)                          \
    X(av_samples_get_buffer_size, true)       \
    X(av_channel_layout_default, true)        \
    X(av_channel_layout_uninit, true)         \
    X(av_mallocz, true)                       \
    X(av_malloc, true)                        \
    X(av_rescale_q, true)                     \
    X(av_image_fill_arrays, true)             \
    X(av_image_get_buffer_size, true)

#define KV_FF_SWSCALE(X)                      \
    X(sws_freeContext, true)                  \
    X(sws_getContext, true)                   \
    X(sws_scale, true)
// clang-format on
