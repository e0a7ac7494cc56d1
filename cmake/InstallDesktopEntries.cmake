# Run by `cmake --install`: writes the desktop entries with the programs' paths under the prefix
# given at install time (which may differ from the configured one), and installs them.
# Expects ASTRAVA_SOURCE_DIR, ASTRAVA_STAGE_DIR, ASTRAVA_BINDIR, ASTRAVA_DATADIR.

# A path as one argument of an Exec line: in double quotes, with the characters that are
# special inside them escaped, then every backslash doubled for the file's own string rules.
function(exec_argument path out)
  set(s "${path}")
  string(REPLACE "\\" "\\\\" s "${s}")
  string(REPLACE "\"" "\\\"" s "${s}")
  string(REPLACE "`" "\\`" s "${s}")
  string(REPLACE "$" "\\$" s "${s}")
  string(REPLACE "\\" "\\\\" s "${s}")
  string(REPLACE "%" "%%" s "${s}")
  set(${out} "\"${s}\"" PARENT_SCOPE)
endfunction()

function(full_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

full_path("${ASTRAVA_BINDIR}" bindir)
full_path("${ASTRAVA_DATADIR}" datadir)
set(viewerPath "${bindir}/astrava")
set(saverPath "${bindir}/AstravaSaver")
exec_argument("${viewerPath}" viewer)
exec_argument("${saverPath}" saver)
exec_argument("${datadir}/astrava/Docs/Manual.html" manual)

set(entries)
foreach(name astrava astrava-open astrava-saver astrava-manual)
  configure_file("${ASTRAVA_SOURCE_DIR}/desktop/${name}.desktop.in" "${ASTRAVA_STAGE_DIR}/${name}.desktop" @ONLY)
  list(APPEND entries "${ASTRAVA_STAGE_DIR}/${name}.desktop")
endforeach()
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES ${entries})
