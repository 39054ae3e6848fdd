# The flags that Debian builds its packages with, hardening included
# (fortified functions, stack protector, read-only relocations bound at
# start-up), so that the programs we test are the programs the package ships.
# The build type keeps its own optimisation, and packages carry no debug
# information.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# A cross build takes the flags, and makes the package, of the processor it
# builds for.
if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND dpkg-architecture --host-type ${ORVANTA_LINUX_TARGET} --query DEB_HOST_ARCH
                    OUTPUT_VARIABLE ORVANTA_DEB_HOST_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
else()
    execute_process(COMMAND dpkg --print-architecture
                    OUTPUT_VARIABLE ORVANTA_DEB_HOST_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            DEB_HOST_ARCH=${ORVANTA_DEB_HOST_ARCH} ${DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
    if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
    else()
        add_compile_options(${flags})
    endif()
endforeach()
