# Settings and helpers shared by every library and program of the project.
include(GNUInstallDirs)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra)

# The build tree has the shape of an installed one, and an installed one can be moved.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_INSTALL_RPATH "$ORIGIN" "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

# Where runtime::Bundle::installationFolder() expects the host's bundles.
set(KRO_BUNDLES_BUILD_DIR ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/kro/Bundles)
set(KRO_BUNDLES_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/kro/Bundles)

find_package(Boost 1.74 REQUIRED COMPONENTS filesystem regex)
find_package(PkgConfig REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/KroWxWidgets.cmake)
if(NOT TARGET Kro::wxWidgets)
    message(FATAL_ERROR "The plug-in needs wxWidgets 3.2 (on Debian, the package libwxgtk3.2-dev).")
endif()

# kro_add_library(<name> <source>...)
#
# The shared library of the current folder, installed as Kro::<name>. Its headers are included as
# <name/Header.hpp> and installed, except those in a detail/ folder.
function(kro_add_library name)
    add_library(${name} SHARED ${ARGN})
    add_library(Kro::${name} ALIAS ${name})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH include_root)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${include_root}>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_compile_features(${name} PUBLIC cxx_std_17)
    install(TARGETS ${name} EXPORT KroTargets)
    set_property(GLOBAL APPEND PROPERTY KRO_LIBRARIES ${name})
    # File by file: installing the folder would also leave its folders without headers, empty.
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    file(GLOB_RECURSE headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS *.hpp)
    foreach(header IN LISTS headers)
        if(NOT header MATCHES "(^|/)detail/")
            cmake_path(GET header PARENT_PATH subfolder)
            install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder}/${subfolder})
        endif()
    endforeach()
endfunction()
