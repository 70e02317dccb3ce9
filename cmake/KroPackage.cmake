# Installs what find_package(Kro) needs.
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Kro)
write_basic_package_version_file(KroConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT KroTargets NAMESPACE Kro:: DESTINATION ${package_dir})
install(FILES cmake/KroConfig.cmake cmake/KroWxWidgets.cmake ${PROJECT_BINARY_DIR}/KroConfigVersion.cmake
    DESTINATION ${package_dir})
