# The target Kro::wxWidgets, for this build and for users of the installed package: CMake's own module
# only sets variables. Without the toolkit, the target is not defined.
if(NOT TARGET Kro::wxWidgets)
    find_package(wxWidgets 3.2 QUIET COMPONENTS aui core base)
    if(wxWidgets_FOUND)
        add_library(Kro::wxWidgets INTERFACE IMPORTED)
        target_include_directories(Kro::wxWidgets INTERFACE ${wxWidgets_INCLUDE_DIRS})
        target_compile_definitions(Kro::wxWidgets INTERFACE ${wxWidgets_DEFINITIONS})
        target_compile_options(Kro::wxWidgets INTERFACE ${wxWidgets_CXX_FLAGS})
        target_link_libraries(Kro::wxWidgets INTERFACE ${wxWidgets_LIBRARIES})
    endif()
endif()
