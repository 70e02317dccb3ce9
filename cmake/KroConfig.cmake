include(CMakeFindDependencyMacro)

find_dependency(Boost 1.74 COMPONENTS filesystem)
find_dependency(PkgConfig)
pkg_check_modules(gsoap REQUIRED QUIET IMPORTED_TARGET gsoap++)

include(${CMAKE_CURRENT_LIST_DIR}/KroWxWidgets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KroTargets.cmake)
