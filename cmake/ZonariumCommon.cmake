# One interface target that every project target links: the language standard,
# warnings and Qt's strict defines live here and nowhere else.
add_library(zonarium_common INTERFACE)
target_compile_features(zonarium_common INTERFACE cxx_std_20)
target_compile_options(zonarium_common INTERFACE -Wall -Wextra -pedantic)
if(ZONARIUM_WERROR)
    target_compile_options(zonarium_common INTERFACE -Werror)
endif()
target_compile_definitions(zonarium_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER
    QT_STRICT_ITERATORS
    QT_NO_KEYWORDS
)
if(ZONARIUM_FUZZ)
    # Every library of a fuzz build carries the sanitizers and coverage the fuzzers need.
    target_compile_options(zonarium_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g)
    target_link_options(zonarium_common INTERFACE -fsanitize=address,undefined)
endif()
if(ZONARIUM_SANITIZE)
    if(ZONARIUM_FUZZ)
        message(FATAL_ERROR "ZONARIUM_FUZZ already builds with the sanitizers; leave ZONARIUM_SANITIZE off")
    endif()
    # Undefined behaviour stops the program, so a test cannot pass past it.
    target_compile_options(zonarium_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(zonarium_common INTERFACE -fsanitize=address,undefined)
endif()
