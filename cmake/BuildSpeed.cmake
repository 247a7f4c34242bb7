# What keeps a full build (normal, sanitized and fuzz, on two cores) short.

# lld links the test programs in a fraction of the time of the default linker; scripts/setup.sh
# installs it, and a build without it still links with the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZONARIUM_HAVE_LLD)
if(ZONARIUM_HAVE_LLD)
    target_link_options(zonarium_common INTERFACE -fuse-ld=lld)
endif()
