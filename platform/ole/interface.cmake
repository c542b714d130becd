# kavo_interface(TARGET DESCRIPTION): compiles an interface description with kavo-idlc at
# build time. TARGET gets the generated source (which embeds the description as the
# module's type library) and can include "<name>_interface.h" (the GUIDs and the dispatch
# and event members, in namespace kavo::idl::<library>). The checked description is also
# written as <name>.tlb, whose path is left in <TARGET>_TYPELIB for packing it as the
# module's TYPELIB resource 1 (kavo_resources(... RAW TYPELIB 1 ${<TARGET>_TYPELIB})) where a
# module wants the resource too. Include this file from a module's CMakeLists:
#   include(${PROJECT_SOURCE_DIR}/platform/ole/interface.cmake)
function(kavo_interface target description)
    get_filename_component(input ${description} ABSOLUTE)
    get_filename_component(stem ${description} NAME_WE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/interfaces/${target})
    set(header ${dir}/${stem}_interface.h)
    set(source ${dir}/${stem}_interface.cpp)
    set(typelib ${dir}/${stem}.tlb)
    file(MAKE_DIRECTORY ${dir})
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
