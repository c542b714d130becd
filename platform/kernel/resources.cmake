# kavo_resources(<target> <res dir> [EXTRA_DIRS <dir> ...] [RAW <type> <id> <file> ...]
#                [DEPENDS <target or file> ...])
#
# Packs the resources of <res dir> (see tools/respack/README.md) into <target> at build time:
# the resource packer writes a C++ source with the resources as constant data and a static
# registration under the target's module handle, and the source is added to the target, which
# must link kavo_platform. RAW adds files made elsewhere in the build (such as the type
# library, type TYPELIB) under a type and number; EXTRA_DIRS are further folders of the same
# layout whose files are made during the build (such as painted bitmaps); DEPENDS names what
# must be built before packing (the files of EXTRA_DIRS among them).
function(kavo_resources target res_dir)
    cmake_parse_arguments(R "" "" "EXTRA_DIRS;RAW;DEPENDS" ${ARGN})
    get_filename_component(res_dir ${res_dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${res_dir}/*)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    set(args --res ${res_dir} --out ${out})
    foreach(dir ${R_EXTRA_DIRS})
        get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND args --res ${dir})
    endforeach()
    list(LENGTH R_RAW raw_count)
    math(EXPR raw_rest "${raw_count} % 3")
    if(NOT raw_rest EQUAL 0)
        message(FATAL_ERROR "kavo_resources(${target}): RAW takes <type> <id> <file> triples")
    endif()
    set(i 0)
    while(i LESS raw_count)
        math(EXPR j "${i} + 1")
        math(EXPR k "${i} + 2")
        list(GET R_RAW ${i} type)
        list(GET R_RAW ${j} id)
        list(GET R_RAW ${k} file)
        get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND args --raw ${type} ${id} ${file})
        list(APPEND inputs ${file})
        math(EXPR i "${i} + 3")
    endwhile()
    add_custom_command(
        OUTPUT ${out}
        COMMAND kavo-respack ${args}
        DEPENDS kavo-respack ${inputs} ${R_DEPENDS}
        COMMENT "Packing the resources of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()
