# The Debian packages (cpack -G DEB, or the "package" target): atacor, the
# programs (architecture-specific), and atacor-data, the sample data set
# (architecture: all), on which atacor depends. Install rules of the files the
# programs share (menu entry, icon, AppStream metadata, man pages, licences)
# and of the data, and the CPack settings. The programs' own install rules
# live beside them (component "programs"). Included from the top-level
# CMakeLists.txt after every program folder, so it knows which programs this
# build makes.
include(GNUInstallDirs)

option(ATACOR_PACKAGE "Build the package contents (sample data, man pages) with the default target" ON)
set(ATACOR_PACKAGE_MAINTAINER "Atacor developers <atacor@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(package_dir ${CMAKE_CURRENT_LIST_DIR})
set(package_out ${CMAKE_BINARY_DIR}/packaging)
set(app_id cl.atacor.Atacor)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/atacor)
set(data_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/atacor-data)

# Man pages, with the version and date filled in, compressed as Debian wants them.
# The commands of atacor-cli's page come from the source of its usage text.
include(${CMAKE_SOURCE_DIR}/viewer/cli/usage.cmake)
atacor_cli_man_commands(ATACOR_CLI_COMMANDS)
set(man_programs atacor atacor-cli atacor-import atacor-install atacor-fields atacor-wms)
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
install(FILES ${package_out}/changelog.gz ${package_dir}/copyright DESTINATION ${doc_dir})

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

# The map service runs as FastCGI workers behind nginx: its systemd unit
# (where Debian 12 keeps units) and the nginx site (a configuration file the
# administrator links into sites-enabled and may edit).
if(TARGET atacor-wms)
  install(FILES ${package_dir}/wms/atacor-wms.service DESTINATION /lib/systemd/system)
  install(FILES ${package_dir}/wms/atacor-wms.nginx DESTINATION /etc/nginx/sites-available RENAME atacor-wms)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_CONTROL_EXTRA ${package_dir}/wms/conffiles)
endif()

if(ATACOR_PACKAGE)
  add_custom_target(package_contents ALL DEPENDS ${package_files})
else()
  add_custom_target(package_contents DEPENDS ${package_files})
endif()
# The sample data set (made with atacor-import, so only in builds with GDAL),
# with its own licences and how it is made.
set(packages programs)
if(TARGET sample_data)
  add_dependencies(package_contents sample_data)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/atacor/data
          COMPONENT data PATTERN .complete EXCLUDE)
  install(FILES ${package_out}/changelog.gz ${package_dir}/copyright DESTINATION ${data_doc_dir} COMPONENT data)
  install(FILES ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION ${data_doc_dir} COMPONENT data)
  list(APPEND packages data)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${packages})
set(CPACK_PACKAGE_NAME atacor)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME atacor)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME atacor-data)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Atacor developers")
set(CPACK_PACKAGE_CONTACT ${ATACOR_PACKAGE_MAINTAINER})
# Each package's description: its summary line, then the long description in
# lines of under 80 columns, as Debian wants them.
string(JOIN "\n" CPACK_DEBIAN_PROGRAMS_DESCRIPTION
  "map viewer of the potential evapotranspiration of Chile"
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
  "the map service (atacor-wms: WMS 1.3.0, XYZ tiles and a web page, on its"
  "own or as FastCGI workers behind nginx, with their systemd unit and nginx"
  "site); the sample data set is in atacor-data.")
string(JOIN "\n" CPACK_DEBIAN_DATA_DESCRIPTION
  "sample data set of the Atacor evapotranspiration map viewer"
  "The twelve regions of Chile and the whole country for the atacor viewer and"
  "its command-line programs: map descriptions, roads, comunas, hydrography,"
  "ETp zones and isolines, boundaries, place names and urban areas, the zone"
  "and comuna tables, the crop table, the help topics and the raster of"
  "annual ETp. The programs find it in /usr/share/atacor/data."
  ""
  "The sample values come from a model, not from measurements.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# The programs need their data package of the same version; Qt loads its
# platform plugin at run time, which dpkg-shlibdeps cannot see.
set(programs_depends "")
if(TARGET sample_data)
  list(APPEND programs_depends "atacor-data (= ${PROJECT_VERSION})")
endif()
if(TARGET atacor)
  list(APPEND programs_depends "qt6-qpa-plugins")
endif()
list(JOIN programs_depends ", " CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS)
# The map asks for fonts by name; these are their metric stand-ins. Qt's
# translations give its dialogs and buttons in Spanish.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
