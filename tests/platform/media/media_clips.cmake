# Test clips are made by the build with GStreamer, never downloaded: the SMPTE test picture
# moving sideways and a 440 Hz tone, VP8/Vorbis in WebM.
find_program(KAVO_GST_LAUNCH gst-launch-1.0 REQUIRED)

# kavo_media_clip(OUTPUT file WIDTH w HEIGHT h SECONDS s [FPS f])
function(kavo_media_clip)
    cmake_parse_arguments(C "" "OUTPUT;WIDTH;HEIGHT;SECONDS;FPS" "" ${ARGN})
    if(NOT C_FPS)
        set(C_FPS 25)
    endif()
    math(EXPR frames "${C_SECONDS} * ${C_FPS}")
    # 1000 audio buffers of 44.1 samples would not divide; 441 samples are 10 ms.
    math(EXPR audioBuffers "${C_SECONDS} * 100")
    add_custom_command(OUTPUT ${C_OUTPUT}
        COMMAND ${KAVO_GST_LAUNCH} -q
            webmmux name=mux ! filesink location=${C_OUTPUT}
            videotestsrc num-buffers=${frames} pattern=smpte horizontal-speed=4
            ! video/x-raw,width=${C_WIDTH},height=${C_HEIGHT},framerate=${C_FPS}/1
            ! vp8enc deadline=1 keyframe-max-dist=25 ! queue ! mux.
            audiotestsrc num-buffers=${audioBuffers} samplesperbuffer=441 freq=440
            ! audio/x-raw,rate=44100,channels=2 ! vorbisenc ! queue ! mux.
        COMMENT "Making the test clip ${C_OUTPUT}"
        VERBATIM)
endfunction()
