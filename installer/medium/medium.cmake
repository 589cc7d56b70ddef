# `cmake --build BUILD --target medium` makes BUILD/medium: an installation
# medium of Atacor that can be copied anywhere and installed from with
# atacor-install (or atacor-install --unattended) run in it. It holds the
# installer, its INSTALL.DAT and background picture (the ETp zones of the metropolitan region
# drawn by atacor-cli), the template of the user's menu entry (the package's
# desktop entry) with the icon, the whole program (the viewer, atacor-cli with
# atacor-cli-full, which it runs for render and batch --lonlat, and
# atacor-fields; atacor-import for privileged users) and the sample data set.
set(MEDIUM_DIR ${CMAKE_BINARY_DIR}/medium)
set(MEDIUM_SAMPLE_DIR ${CMAKE_BINARY_DIR}/data/sample)
add_custom_command(
  OUTPUT ${MEDIUM_DIR}/.complete
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MEDIUM_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MEDIUM_DIR}/PROGRAMAS ${MEDIUM_DIR}/HERRAMIENTAS ${MEDIUM_DIR}/MENU
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:atacor-install> ${CMAKE_CURRENT_SOURCE_DIR}/medium/INSTALL.DAT
          ${MEDIUM_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:atacor> $<TARGET_FILE:atacor-cli> $<TARGET_FILE:atacor-cli-full>
          $<TARGET_FILE:atacor-fields> ${CMAKE_SOURCE_DIR}/packaging/icons/atacor.svg ${MEDIUM_DIR}/PROGRAMAS
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/cl.atacor.Atacor.desktop ${MEDIUM_DIR}/MENU
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:atacor-import> ${MEDIUM_DIR}/HERRAMIENTAS
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${MEDIUM_SAMPLE_DIR} ${MEDIUM_DIR}/DATOS
  COMMAND ${CMAKE_COMMAND} -E rm -f ${MEDIUM_DIR}/DATOS/.complete
  COMMAND $<TARGET_FILE:atacor-cli> --data ${MEDIUM_SAMPLE_DIR} render REGIONES/5_METRO -o ${MEDIUM_DIR}/FONDO.PNG
          --size 1600x1000 --fill zonas
  COMMAND ${CMAKE_COMMAND} -E touch ${MEDIUM_DIR}/.complete
  DEPENDS atacor-install atacor atacor-cli atacor-cli-full atacor-fields atacor-import ${MEDIUM_SAMPLE_DIR}/.complete
          ${CMAKE_CURRENT_SOURCE_DIR}/medium/INSTALL.DAT ${CMAKE_SOURCE_DIR}/packaging/icons/atacor.svg
          ${CMAKE_SOURCE_DIR}/packaging/cl.atacor.Atacor.desktop
  COMMENT "Building the installation medium in ${MEDIUM_DIR}"
  VERBATIM)
add_custom_target(medium DEPENDS ${MEDIUM_DIR}/.complete)
add_dependencies(medium sample_data)
