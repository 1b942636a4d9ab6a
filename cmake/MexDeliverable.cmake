# add_mex_deliverable(<name> KERNEL <sources...>)
#
# Builds the kernel as the static library <name>_kernel (for the kernel tests) and the MEX
# file <name>.mexglx from the gateway <name>/<name>.cpp, the kernel and the frame. The MEX file
# lands in the staged toolbox folder beside a <name>.mex link (the name GNU Octave loads) and
# the help file <name>.m.
set(MEX_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(MEX_TOOLBOX_DIR ${MEX_STAGE_DIR}/toolbox/epipolar/mex/glnx86)
set(MEX_LIB_DIR ${MEX_STAGE_DIR}/lib)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(MEX_SUFFIX .mexa64)
else()
  set(MEX_SUFFIX .mexglx)
endif()

# Deliverable code: no exceptions, no RTTI, nothing visible but what the export map names.
set(MEX_COMPILE_OPTIONS -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fasynchronous-unwind-tables -fvisibility=hidden -fvisibility-inlines-hidden)

# Objects, not an archive: mexVersion is referenced by no other object, yet must be linked.
add_library(mexframe OBJECT ${PROJECT_SOURCE_DIR}/mexframe/mexversion.cpp
                            ${PROJECT_SOURCE_DIR}/mexframe/gateway.cpp)
target_include_directories(mexframe PUBLIC ${PROJECT_SOURCE_DIR}/mexframe)
# Our own host declarations (mexframe/ownmexapi.h) in place of a host's mex.h.
target_compile_definitions(mexframe PUBLIC EPIPOLAR_OWN_MEX_API)
target_compile_options(mexframe PRIVATE ${MEX_COMPILE_OPTIONS})
set_target_properties(mexframe PROPERTIES POSITION_INDEPENDENT_CODE ON)

# add_mex_file(<name> <gateway source> <output folder> [libraries...])
#
# A MEX file <name>.mexglx linked with the frame and the export map, with a <name>.mex link
# beside it. The folder must lie four levels below the stage, where the run path finds lib/.
function(add_mex_file name source outdir)
  add_library(${name} MODULE ${source})
  target_compile_options(${name} PRIVATE ${MEX_COMPILE_OPTIONS})
  # The NEEDED entries are exactly libmx, libmex, libm, libc in that order, with no C++
  # runtime: the default libraries are left out and libgcc is only taken statically.
  add_dependencies(${name} mx mex)
  target_link_libraries(${name} PRIVATE ${ARGN} mexframe
                        "-Wl,--no-as-needed -lmx -lmex -lm -lc -Wl,--as-needed")
  target_link_options(${name} PRIVATE -L${MEX_LIB_DIR}
                      -Wl,--version-script=${PROJECT_SOURCE_DIR}/mexframe/exports.map)
  if(NOT MEX_SANITIZE)  # instrumented code needs the sanitizer runtime of the host program
    target_link_libraries(${name} PRIVATE -lgcc)
    target_link_options(${name} PRIVATE -nodefaultlibs -Wl,--no-undefined -Wl,-z,defs)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ${MEX_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    BUILD_WITH_INSTALL_RPATH TRUE
    INSTALL_RPATH "$ORIGIN/../../../../lib"
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/mexframe/exports.map)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${name}${MEX_SUFFIX} ${outdir}/${name}.mex
    VERBATIM)
endfunction()

# add_mex_deliverable(<name> KERNEL <sources...> [GATEWAY <sources...>] [USES <names...>])
#
# GATEWAY: further host-side sources beside <name>/<name>.cpp. USES: deliverables whose
# kernels this kernel calls.
function(add_mex_deliverable name)
  cmake_parse_arguments(ARG "" "" "KERNEL;GATEWAY;USES" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  set_property(GLOBAL APPEND PROPERTY MEX_DELIVERABLES ${name})

  add_library(${name}_kernel STATIC ${ARG_KERNEL})
  target_include_directories(${name}_kernel PUBLIC ${dir})
  target_compile_options(${name}_kernel PRIVATE ${MEX_COMPILE_OPTIONS})
  set_target_properties(${name}_kernel PROPERTIES POSITION_INDEPENDENT_CODE ON)
  foreach(used ${ARG_USES})
    target_link_libraries(${name}_kernel PUBLIC ${used}_kernel)
  endforeach()

  add_mex_file(${name} ${dir}/${name}.cpp ${MEX_TOOLBOX_DIR} ${name}_kernel)
  if(ARG_GATEWAY)
    target_sources(${name} PRIVATE ${ARG_GATEWAY})
  endif()
  add_custom_command(OUTPUT ${MEX_TOOLBOX_DIR}/${name}.m
    COMMAND ${CMAKE_COMMAND} -E copy ${dir}/${name}.m ${MEX_TOOLBOX_DIR}/${name}.m
    DEPENDS ${dir}/${name}.m VERBATIM)
  add_custom_target(${name}_help ALL DEPENDS ${MEX_TOOLBOX_DIR}/${name}.m)
endfunction()
