# The Debian package (cpack -G DEB, or the "package" target): install rules of
# the files the programs share (data, menu entry, icon, AppStream metadata,
# man pages, licences) and the CPack settings. The programs' own install rules
# live beside them. Included from the top-level CMakeLists.txt after every
# program folder, so it knows which programs this build makes.
include(GNUInstallDirs)

option(ATACOR_PACKAGE "Build the package contents (sample data, man pages) with the default target" ON)
set(ATACOR_PACKAGE_MAINTAINER "Atacor developers <atacor@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(package_dir ${CMAKE_CURRENT_LIST_DIR})
set(package_out ${CMAKE_BINARY_DIR}/packaging)
set(app_id cl.atacor.Atacor)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/atacor)

# Man pages, with the version and date filled in, compressed as Debian wants them.
# The commands of atacor-cli's page come from the source of its usage text.
include(${CMAKE_SOURCE_DIR}/viewer/cli/usage.cmake)
atacor_cli_man_commands(ATACOR_CLI_COMMANDS)
set(man_programs atacor atacor-cli atacor-import atacor-install atacor-fields)
set(package_files "")
set(provided "")
foreach(program ${man_programs})
  if(NOT TARGET ${program})
    continue()
  endif()
  configure_file(${package_dir}/man/${program}.1 ${package_out}/man/${program}.1 @ONLY)
  add_custom_command(OUTPUT ${package_out}/man/${program}.1.gz
    COMMAND gzip -9nkf ${program}.1
    WORKING_DIRECTORY ${package_out}/man
    DEPENDS ${package_out}/man/${program}.1
    VERBATIM)
  list(APPEND package_files ${package_out}/man/${program}.1.gz)
  install(FILES ${package_out}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND provided "    <binary>${program}</binary>")
endforeach()
list(JOIN provided "\n" ATACOR_PROVIDED_BINARIES)

configure_file(${package_dir}/changelog.in ${package_out}/changelog @ONLY)
add_custom_command(OUTPUT ${package_out}/changelog.gz
  COMMAND gzip -9nkf changelog
  WORKING_DIRECTORY ${package_out}
  DEPENDS ${package_out}/changelog
  VERBATIM)
list(APPEND package_files ${package_out}/changelog.gz)
install(FILES ${package_out}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${package_dir}/copyright DESTINATION ${doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION ${doc_dir} RENAME README.data.md)

# The menu entry, its icon and the AppStream metadata belong to the viewer.
if(TARGET atacor)
  configure_file(${package_dir}/${app_id}.metainfo.xml.in ${package_out}/${app_id}.metainfo.xml @ONLY)
  install(FILES ${package_out}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${package_dir}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${package_dir}/icons/atacor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 256)
    install(FILES ${package_dir}/icons/atacor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME atacor.png)
  endforeach()
endif()

if(ATACOR_PACKAGE)
  add_custom_target(package_contents ALL DEPENDS ${package_files})
else()
  add_custom_target(package_contents DEPENDS ${package_files})
endif()
# The sample data set (made with atacor-import, so only in builds with GDAL).
if(TARGET sample_data)
  add_dependencies(package_contents sample_data)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/atacor/data
          PATTERN .complete EXCLUDE)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME atacor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Atacor developers")
set(CPACK_PACKAGE_CONTACT ${ATACOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map viewer of the potential evapotranspiration of Chile")
# Debian wants the long description in lines of under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Atacor shows the potential evapotranspiration (ETp) of Chile on a map of"
  "each region or of the whole country, with roads, comunas, hydrography, ETp"
  "zones and isolines and place names. A click gives a report for the point:"
  "annual ETp, comuna, peak months and the monthly split in mm and m3/ha,"
  "ready to print or to save as RTF."
  ""
  "The package holds the viewer (atacor), the same engine on the command line"
  "(atacor-cli), the ETp and water demand of field polygons from GIS layers"
  "(atacor-fields), the tool that builds region data from GIS formats"
  "(atacor-import), the installer of installation media (atacor-install) and"
  "a sample data set. The sample values come from a model, not from"
  "measurements.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugin at run time; dpkg-shlibdeps cannot see that.
if(TARGET atacor)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
# The map asks for fonts by name; these are their metric stand-ins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
