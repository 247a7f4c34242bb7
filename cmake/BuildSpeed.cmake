# What keeps a full build (normal, sanitized and fuzz, on two cores) short: precompiled Qt and
# GoogleTest headers shared by many targets, unity builds, and a faster linker.

# lld links the test programs in a fraction of the time of the default linker; scripts/setup.sh
# installs it, and a build without it still links with the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZONARIUM_HAVE_LLD)
if(ZONARIUM_HAVE_LLD)
    target_link_options(zonarium_common INTERFACE -fuse-ld=lld)
endif()

# The headers most sources of each family include. A family's first target compiles them once
# and every other target of the family reuses that result (REUSE_FROM). GCC takes a precompiled
# header only into a compile with the same flags that defines every macro it was made with, the
# same way: the libraries below the windows (Qt Core only, so that the floor check still sees no
# Qt Widgets), the window libraries, and the test programs.
set(zonarium_pch_floor
    <algorithm> <array> <cmath> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QByteArrayView> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QObject> <QString> <QStringList> <QStringView> <QTimer> <QtEndian> <QtGlobal>)
set(zonarium_pch_widgets ${zonarium_pch_floor}
    <QAction> <QApplication> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QKeyEvent>
    <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPixmap> <QPlainTextEdit> <QPushButton>
    <QShowEvent> <QStyle> <QVBoxLayout> <QWidget>)
# Not Qt Test's headers: they read QT_TESTCASE_SOURCEDIR, which Qt6::Test sets to each test
# program's own folder.
set(zonarium_pch_tests ${zonarium_pch_widgets}
    <gtest/gtest.h> <QCoreApplication> <QDeadlineTimer> <QProcess> <QUdpSocket>)

# zonarium_precompile(FAMILY TARGET...): gives every TARGET the precompiled headers of FAMILY
# (floor, widgets or tests).
function(zonarium_precompile family)
    # clang rejects a precompiled header made with other -D flags, and the fuzz build has too
    # few sources to gain from one.
    if(ZONARIUM_FUZZ)
        return()
    endif()
    get_property(donor GLOBAL PROPERTY zonarium_pch_donor_${family})
    foreach(target IN LISTS ARGN)
        if(donor)
            target_precompile_headers(${target} REUSE_FROM ${donor})
        else()
            target_precompile_headers(${target} PRIVATE ${zonarium_pch_${family}})
            set(donor ${target})
            set_property(GLOBAL PROPERTY zonarium_pch_donor_${family} ${donor})
        endif()
    endforeach()
endfunction()

# A unity build compiles a target's sources a batch at a time, as one file each, so the headers
# they share are read once a batch. A source whose file-level names (anonymous namespace,
# static) clash with another's is kept out with SKIP_UNITY_BUILD_INCLUSION beside its target.
option(ZONARIUM_UNITY_BUILD "Compile each target's sources in batches (quicker full builds)" ON)

# zonarium_unity(TARGET...): a unity build for every TARGET, unless turned off.
function(zonarium_unity)
    if(NOT ZONARIUM_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC warns of a class in an anonymous namespace (a test fixture) used outside the file
        # compiled, which every source of a unity batch is; a build without unity still warns
        # of the real case, a header.
        foreach(target IN LISTS ARGN)
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endforeach()
    endif()
endfunction()

# zonarium_speed_up(FAMILY TARGET...): precompiled headers of FAMILY and a unity build for every
# TARGET.
function(zonarium_speed_up family)
    zonarium_precompile(${family} ${ARGN})
    zonarium_unity(${ARGN})
endfunction()
