# The MEX files of the toolbox and the staged folder they land in.
#
# Two forms: with cmake/i386-linux.cmake, 32-bit x86 Linux (MATLAB's glnx86: .mexglx files,
# the form check applies); natively on x86-64, the same code 64-bit (.mexa64 files in
# glnxa64), built and tested against the stand-in host only.
#
# The stage (build/stage/) is what a user copies: toolbox/epipolar/mex/<arch>/ with the MEX
# files, their links and help files, and lib/ with libmx.so and libmex.so. Those two are
# empty shims that only carry the names the MEX files need: inside a host, its own libraries
# define the functions, so the staged folder loads wherever it is copied. The stand-in host's
# libmx and libmex, which define them for the C++ tests, stay in the test tree.
set(MEX_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
set(MEX_LIB_DIR ${MEX_STAGE_DIR}/lib)
set(MEX_STANDIN_DIR ${CMAKE_BINARY_DIR}/standinhost)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(EPIPOLAR_GLNX86 ON)
  set(MEX_ARCH glnx86)
  set(MEX_SUFFIX .mexglx)
else()
  set(EPIPOLAR_GLNX86 OFF)
  set(MEX_ARCH glnxa64)
  set(MEX_SUFFIX .mexa64)
endif()
set(MEX_TOOLBOX_DIR ${MEX_STAGE_DIR}/toolbox/epipolar/mex/${MEX_ARCH})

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

# The staged shims: shared objects with no code and no dependencies, SONAME libmx.so and
# libmex.so.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/emptylibrary.c
     CONTENT "/* A library that only has a name: the host defines its functions. */\n")
foreach(lib mx mex)
  add_library(${lib}_shim SHARED ${CMAKE_BINARY_DIR}/emptylibrary.c)
  target_link_options(${lib}_shim PRIVATE -nostdlib)
  set_target_properties(${lib}_shim PROPERTIES OUTPUT_NAME ${lib}
                        LIBRARY_OUTPUT_DIRECTORY ${MEX_LIB_DIR})
endforeach()

# add_mex_file(<name> <gateway sources> <output folder> [libraries...])
#
# A MEX file <name><MEX_SUFFIX> linked with the frame and the export map, with a <name>.mex
# link beside it. The folder must lie four levels below the stage, where the run path finds
# lib/. It links against the stand-in host for its symbols; what it records is only the
# names libmx.so and libmex.so.
function(add_mex_file name sources outdir)
  add_library(${name} MODULE ${sources})
  target_compile_options(${name} PRIVATE ${MEX_COMPILE_OPTIONS})
  # The NEEDED entries are exactly libmx, libmex, libm, libc in that order, with no C++
  # runtime: the default libraries are left out and libgcc is only taken statically.
  add_dependencies(${name} mx mex mx_shim mex_shim)
  target_link_libraries(${name} PRIVATE ${ARGN} mexframe
                        "-Wl,--no-as-needed -lmx -lmex -lm -lc -Wl,--as-needed")
  target_link_options(${name} PRIVATE -L${MEX_STANDIN_DIR}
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

# add_kernel_library(<name>)
#
# The kernel of a function or shared folder of functions.txt (read by
# cmake/FunctionList.cmake) as the static library <name>_kernel, linked with the kernels it
# uses.
function(add_kernel_library name)
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  add_library(${name}_kernel STATIC ${EPIPOLAR_KERNEL_${name}})
  target_include_directories(${name}_kernel PUBLIC ${dir})
  target_compile_options(${name}_kernel PRIVATE ${MEX_COMPILE_OPTIONS})
  # Eigen, header only, fixed sizes: built without exceptions and forbidden to allocate.
  target_include_directories(${name}_kernel SYSTEM PRIVATE /usr/include/eigen3)
  target_compile_definitions(${name}_kernel PRIVATE EIGEN_NO_MALLOC EIGEN_MPL2_ONLY)
  set_target_properties(${name}_kernel PROPERTIES POSITION_INDEPENDENT_CODE ON)
  foreach(used IN LISTS EPIPOLAR_USES_${name})
    target_link_libraries(${name}_kernel PUBLIC ${used}_kernel)
  endforeach()
endfunction()

# add_mex_deliverable(<name>)
#
# One function of functions.txt: its kernel library (for the kernel tests too) and the MEX
# file from its gateway sources, the kernel and the frame, staged with its help file.
function(add_mex_deliverable name)
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  set_property(GLOBAL APPEND PROPERTY MEX_DELIVERABLES ${name})
  add_kernel_library(${name})
  add_mex_file(${name} "${EPIPOLAR_GATEWAY_${name}}" ${MEX_TOOLBOX_DIR} ${name}_kernel)
  add_custom_command(OUTPUT ${MEX_TOOLBOX_DIR}/${name}.m
    COMMAND ${CMAKE_COMMAND} -E copy ${dir}/${name}.m ${MEX_TOOLBOX_DIR}/${name}.m
    DEPENDS ${dir}/${name}.m VERBATIM)
  add_custom_target(${name}_help ALL DEPENDS ${MEX_TOOLBOX_DIR}/${name}.m)
endfunction()
