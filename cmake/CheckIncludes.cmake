# Run by the build (game_include_check): fails, listing them, when sources include a path that climbs with "..".
#   cmake -DROOT=<source tree> -DSOURCES=<file listing the sources> -DSTAMP=<file touched when none does> -P ...
file(STRINGS ${SOURCES} sources)
set(found "")
foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    foreach(line ${lines})
        string(APPEND found "\n  ${source}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "These includes climb out of their folder: name the file from the tree's root, so that the "
                        "layers' include roots let it in or keep it out.${found}")
endif()
file(TOUCH ${STAMP})
