# The install as a distribution or a player gets it: `cmake --install` into a fresh prefix,
# the tree moved somewhere else (so neither the source tree nor the prefix it was made for can
# be reached by accident), checked as a desktop package, then played from there.
#   cmake -DBUILD=<build folder> -DWORK=<scratch folder> -DVERSION=<project version>
#         -DBINDIR=... -DDATADIR=... -DMANDIR=... -DDESKTOP_FILE_VALIDATE=<program>
#         -DAPPSTREAMCLI=<program> -P install_and_play.cmake
set(id io.ironvale.Ironvale)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                  WORKING_DIRECTORY ${WORK})
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix)
file(RENAME ${WORK}/prefix ${WORK}/moved)
set(root ${WORK}/moved)

foreach(file
    ${BINDIR}/ironvale
    ${DATADIR}/ironvale/scenes/build.json
    ${DATADIR}/ironvale/scenes/demo.scn
    ${DATADIR}/applications/${id}.desktop
    ${DATADIR}/metainfo/${id}.metainfo.xml
    ${DATADIR}/icons/hicolor/scalable/apps/${id}.svg
    ${MANDIR}/man6/ironvale.6
    ${DATADIR}/doc/ironvale/LICENSE)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
foreach(size 16 22 24 32 48 64 128 256 512)
  if(NOT EXISTS ${root}/${DATADIR}/icons/hicolor/${size}x${size}/apps/${id}.png)
    message(FATAL_ERROR "the install has no ${size}x${size} icon")
  endif()
endforeach()

# The metadata names this version.
file(READ ${root}/${DATADIR}/metainfo/${id}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metainfo file has no release ${VERSION}")
endif()

# The validators (tools/setup.sh test installs them).
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate and appstreamcli are needed: bash tools/setup.sh test")
endif()
run(${DESKTOP_FILE_VALIDATE} ${root}/${DATADIR}/applications/${id}.desktop)
if(NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}${err}")
endif()
run(${APPSTREAMCLI} validate --no-net --explain ${root}/${DATADIR}/metainfo/${id}.metainfo.xml)
run(${APPSTREAMCLI} validate-tree --no-net ${root})

# The man page is the help text.
run(${root}/${BINDIR}/ironvale --help)
set(help "${out}")
file(READ ${root}/${MANDIR}/man6/ironvale.6 man)
string(REGEX MATCHALL "\n  -[^ \n]+" flags "${help}")
list(LENGTH flags count)
if(count LESS 10)
  message(FATAL_ERROR "--help lists only ${count} flags:\n${help}")
endif()
foreach(flag ${flags})
  string(STRIP "${flag}" flag)
  string(REPLACE "-" "\\-" roff "${flag}")
  string(REPLACE "," "" roff "${roff}")
  string(FIND "${man}" "\\fB${roff}\\fR" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the man page lacks ${flag}")
  endif()
endforeach()

# Played from the moved tree, from another folder, with nothing but the install to go on.
run(${root}/${BINDIR}/ironvale --headless --data-dir ${WORK}/data)
if(NOT err MATCHES "playing the demo scenario ${root}/${DATADIR}/ironvale/scenes/demo.scn")
  message(FATAL_ERROR "the demo did not come from the install:\n${err}")
endif()
if(NOT err MATCHES "Demo finished after ")
  message(FATAL_ERROR "the demo did not finish:\n${err}")
endif()
file(WRITE ${WORK}/menu.scn "start 1\nseconds 1\nexpect scene 1\n")
run(${root}/${BINDIR}/ironvale --script ${WORK}/menu.scn --data-dir ${WORK}/data)
# The autoplay script: consent, the menus and the first mission's first level, models, sounds
# and all.
run(${root}/${BINDIR}/ironvale --autoplay --headless --data-dir ${WORK}/data)
if(NOT err MATCHES "Autoplay finished after ")
  message(FATAL_ERROR "the autoplay script did not finish:\n${err}")
endif()
message(STATUS "installed, moved, validated and played: ${root}")
file(REMOVE_RECURSE ${WORK})
