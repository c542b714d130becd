# kavo_interface(TARGET DESCRIPTION [IDS_ONLY]): compiles an interface description with
# kavo-idlc at build time. TARGET gets the generated source (which embeds the description as
# the module's type library) and can include "<name>_interface.h" (the GUIDs and the dispatch
# and event members, in namespace kavo::idl::<library>). The checked description is also
# written as <name>.tlb, whose path is left in <TARGET>_TYPELIB for packing it as the
# module's TYPELIB resource 1 (kavo_resources(... RAW TYPELIB 1 ${<TARGET>_TYPELIB})) where a
# module wants the resource too. The top-level CMakeLists.txt includes this file.
#
# With IDS_ONLY only the header is written, and TARGET (usually an INTERFACE library) hands
# its folder on to every target that links it: the identifiers of an interface that one
# module answers and others call, served as no module's type library.
function(kavo_interface target description)
    cmake_parse_arguments(PARSE_ARGV 2 arg "IDS_ONLY" "" "")
    get_filename_component(input ${description} ABSOLUTE)
    get_filename_component(stem ${description} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/interfaces/${target})
    set(header ${dir}/${stem}_interface.h)
    file(MAKE_DIRECTORY ${dir})
    if(arg_IDS_ONLY)
        add_custom_command(
            OUTPUT ${header}
            COMMAND kavo-idlc ${input} ${header}
            DEPENDS kavo-idlc ${input}
            COMMENT "Compiling the identifiers of the interface description ${stem}"
            VERBATIM)
        target_sources(${target} PRIVATE ${header})
        target_include_directories(${target} INTERFACE ${dir})
        return()
    endif()
    set(source ${dir}/${stem}_interface.cpp)
    set(typelib ${dir}/${stem}.tlb)
    add_custom_command(
        OUTPUT ${header} ${source} ${typelib}
        COMMAND kavo-idlc ${input} ${header} ${source} ${typelib}
        DEPENDS kavo-idlc ${input}
        COMMENT "Compiling the interface description ${stem}"
        VERBATIM)
    target_sources(${target} PRIVATE ${header} ${source})
    target_include_directories(${target} PRIVATE ${dir})
    set(${target}_TYPELIB ${typelib} PARENT_SCOPE)
endfunction()
