include(CMakeFindDependencyMacro)

find_dependency(Boost 1.74 COMPONENTS filesystem)
find_dependency(PkgConfig)
pkg_check_modules(gsoap REQUIRED QUIET IMPORTED_TARGET gsoap++)

# The GUI toolkit only for the plug-in, so that the other libraries build on a machine without it. Without
# components, every library is wanted.
if(NOT Kro_FIND_COMPONENTS OR ioKro IN_LIST Kro_FIND_COMPONENTS)
    include(${CMAKE_CURRENT_LIST_DIR}/KroWxWidgets.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/KroTargets.cmake)

foreach(component IN LISTS Kro_FIND_COMPONENTS)
    if(TARGET Kro::${component})
        set(Kro_${component}_FOUND TRUE)
    else()
        set(Kro_${component}_FOUND FALSE)
        if(Kro_FIND_REQUIRED_${component})
            set(Kro_FOUND FALSE)
            string(APPEND Kro_NOT_FOUND_MESSAGE "The package has no library ${component}. ")
        endif()
    endif()
endforeach()
