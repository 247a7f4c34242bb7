# Makes the Debian package as "cpack -G DEB" does in the build folder, into a scratch folder,
# and checks it: the files it installs, its dependencies as dpkg-shlibdeps found them, the
# desktop entry and AppStream metadata as their validators read them, and the program
# unpacked into a scratch root (dpkg -x) answering --version with no display.
# cmake -DCPACK=... -DBUILD=... -DSCRATCH=... -DVERSION=... -P debian_package.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " shown)
        message(FATAL_ERROR "${shown} failed (${result}):\n${output}\n${error}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

set(id io.github.zonarium.Zonarium)
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
run("${CPACK}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${SCRATCH}")
file(GLOB packages "${SCRATCH}/zonarium_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "Expected one zonarium_*.deb in ${SCRATCH}, found: ${packages}")
endif()

run(dpkg-deb -c "${packages}")
foreach(wanted
        ./usr/bin/zonarium
        ./usr/share/applications/${id}.desktop
        ./usr/share/icons/hicolor/scalable/apps/${id}.svg
        ./usr/share/metainfo/${id}.metainfo.xml)
    string(FIND "${output}" " ${wanted}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The package lacks ${wanted}:\n${output}")
    endif()
endforeach()
foreach(unwanted zonarium-dirserver zonarium-wine-helper include/ \\.a\n)
    if(output MATCHES "${unwanted}")
        message(FATAL_ERROR "The package holds ${unwanted}:\n${output}")
    endif()
endforeach()

run(dpkg-deb -f "${packages}" Package Version Architecture Section Depends Recommends)
set(fields "${output}")
foreach(wanted "Package: zonarium\n" "Version: ${VERSION}\n" "Section: games\n"
        "Recommends: wine\n")
    string(FIND "${fields}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The package's fields lack \"${wanted}\":\n${fields}")
    endif()
endforeach()
# The Qt libraries the program links, and the C and C++ runtimes, each with a version.
foreach(library libqt6widgets6 libqt6gui6 libqt6network6 libqt6core6 libc6 libstdc\\+\\+6)
    if(NOT fields MATCHES "Depends:[^\n]*[ ,]${library} \\(>= [^)]+\\)")
        message(FATAL_ERROR "The package does not depend on ${library}:\n${fields}")
    endif()
endforeach()

set(root "${SCRATCH}/root")
run(dpkg -x "${packages}" "${root}")
run(desktop-file-validate "${root}/usr/share/applications/${id}.desktop")
run(appstreamcli validate --no-net --strict "${root}/usr/share/metainfo/${id}.metainfo.xml")
run(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${root}/usr/bin/zonarium" --version)
if(NOT output STREQUAL "Zonarium ${VERSION}\n")
    message(FATAL_ERROR "The unpacked program said \"${output}\" to --version")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "${packages}: contents, dependencies, metadata and --version checked")
