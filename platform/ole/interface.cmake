# kavo_interface(TARGET DESCRIPTION): compiles an interface description with kavo-idlc at
# build time. TARGET gets the generated source (which embeds the description as the
# module's type library) and can include "<name>_interface.h" (the GUIDs and the dispatch
# and event members, in namespace kavo::idl::<library>). Include this file from a module's
# CMakeLists: include(${PROJECT_SOURCE_DIR}/platform/ole/interface.cmake)
function(kavo_interface target description)
    get_filename_component(input ${description} ABSOLUTE)
    get_filename_component(stem ${description} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/interfaces/${target})
    set(header ${dir}/${stem}_interface.h)
    set(source ${dir}/${stem}_interface.cpp)
    file(MAKE_DIRECTORY ${dir})
    add_custom_command(
        OUTPUT ${header} ${source}
        COMMAND kavo-idlc ${input} ${header} ${source}
        DEPENDS kavo-idlc ${input}
        COMMENT "Compiling the interface description ${stem}"
        VERBATIM)
    target_sources(${target} PRIVATE ${header} ${source})
    target_include_directories(${target} PRIVATE ${dir})
endfunction()
